/*
 * Picks font family names: the first wanted family found among the installed ones, otherwise a
 * fallback, which for the UI and fixed fonts is the application's menu font family.
 */
#include "fontnames.h"

#include <QApplication>
#include <QFontDatabase>

QString FirstInstalledFont(const QStringList& wanted, const QStringList& installed,
                           const QString& fallback) {
    // The order of the wanted list decides the winner. Names are compared without regard to case,
    // and the installed spelling is returned.
    for (const QString& name : wanted) {
        for (const QString& family : installed) {
            if (family.compare(name, Qt::CaseInsensitive) == 0) {
                return family;
            }
        }
    }
    return fallback;
}

QString MenuFontName() {
    return QApplication::font("QMenu").family();
}

QString UIFontName() {
    // untranslated: the fonts' names
    return FirstInstalledFont(
        {QStringLiteral("Segoe UI"), QStringLiteral("Arial"), QStringLiteral("Calibri")},
        QFontDatabase::families(), MenuFontName());
}

QString FixedFontName() {
    // untranslated: the fonts' names
    return FirstInstalledFont({QStringLiteral("Consolas"), QStringLiteral("Courier New")},
                              QFontDatabase::families(), MenuFontName());
}
