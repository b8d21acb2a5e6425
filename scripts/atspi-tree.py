#!/usr/bin/python3
# Prints what a screen reader sees of a running WinVELMAR: its AT-SPI tree
# (role, name, description; F focusable, S showing) to the given depth, and
# the count of objects by role, how many of them are named, and the focusable
# objects without a name. Run inside the session bus of the program:
#   dbus-run-session -- bash -c '/usr/libexec/at-spi-bus-launcher --launch-immediately &
#     QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 build/app/WinVELMAR & sleep 4;
#     /usr/bin/python3 scripts/atspi-tree.py 40'
# Arguments: depth (default 30), children read per object (default 400).
import pyatspi, sys, collections, time
desktop = pyatspi.Registry.getDesktop(0)
app = None
for _ in range(40):
    for a in desktop:
        if a and a.name and "WinVELMAR" in a.name:
            app = a
    if app: break
    time.sleep(0.5)
if not app:
    print("no app", [a.name for a in desktop if a]); sys.exit(1)
roles = collections.Counter(); named = collections.Counter()
focusable_unnamed = []
out = []
def walk(o, depth, limit):
    try:
        role = o.getRoleName(); name = o.name; st = o.getState()
    except Exception: return
    roles[role] += 1
    if name: named[role] += 1
    foc = st.contains(pyatspi.STATE_FOCUSABLE)
    if foc and not name and role not in ('table cell',):
        focusable_unnamed.append(role)
    if depth < limit:
        out.append('  '*depth + f"[{role}] '{name}'" + (f" desc='{o.description}'" if o.description else '') + (' F' if foc else '') + (' S' if st.contains(pyatspi.STATE_SHOWING) else ''))
    n = o.childCount
    for i in range(min(n, int(sys.argv[2]) if len(sys.argv)>2 else 400)):
        try: walk(o.getChildAtIndex(i), depth+1, limit)
        except Exception: pass
walk(app, 0, int(sys.argv[1]) if len(sys.argv)>1 else 30)
print('\n'.join(out))
print("ROLES", dict(roles)); print("NAMED", dict(named)); print("FOCUSABLE UNNAMED", collections.Counter(focusable_unnamed))
