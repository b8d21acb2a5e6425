/*
 * Builds TText values, a tree of marked patterns, verbatim words and joined lists, and renders
 * them in English by recursion. Verbatim and Joined set their kind explicitly. A default TText or
 * one made from a const char* stays Marked, with FSource as its pattern; each Arg call appends the
 * argument for the next %n. English renders Verbatim as its words and Joined as its parts with
 * separators. For Marked it renders the arguments first and then SubstituteArgs fills them into
 * the pattern.
 */
#include "text.h"

#include <utility>

namespace kv {

TText TText::Verbatim(std::string text) {
    TText t;
    t.FKind = TKind::Verbatim;
    t.FSource = std::move(text);
    return t;
}

TText TText::Joined(std::vector<TText> parts, std::string separator) {
    TText t;
    t.FKind = TKind::Joined;
    t.FSource = std::move(separator);
    t.FArgs = std::move(parts);
    return t;
}

TText& TText::Arg(TText arg) {
    FArgs.push_back(std::move(arg));
    return *this;
}

TText& TText::Arg(std::string verbatim) {
    return Arg(Verbatim(std::move(verbatim)));
}

bool TText::empty() const {
    // A Joined text with no parts is empty even when its separator is not; the other kinds are
    // empty when their source is.
    return FKind == TKind::Joined ? FArgs.empty() : FSource.empty();
}

std::string TText::English() const {
    switch (FKind) {
    case TKind::Verbatim:
        return FSource;
    case TKind::Joined: {
        std::string text;
        for (std::size_t i = 0; i < FArgs.size(); ++i) {
            // The separator goes before every part but the first: parts "a", "b", "c" with ", "
            // give "a, b, c".
            text += (i > 0 ? FSource : std::string()) + FArgs[i].English();
        }
        return text;
    }
    case TKind::Marked:
        break;
    }
    // Only Marked reaches here; each argument is rendered recursively before being put into the
    // pattern.
    std::vector<std::string> args;
    args.reserve(FArgs.size());
    for (const TText& arg : FArgs) {
        args.push_back(arg.English());
    }
    return SubstituteArgs(FSource, args);
}

std::string SubstituteArgs(std::string_view pattern, const std::vector<std::string>& args) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            // Only one digit is read: "%2" takes args[1], and "%10" gives args[0] followed by a
            // literal "0".
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < args.size()) {
                text += args[n];
                ++i;
                continue;
            }
        }
        // A marker without its argument, as "%3" with two args, is copied one character at a time.
        text += pattern[i];
    }
    return text;
}

TText WordList(const std::vector<std::string>& words, TListEnd end) {
    if (words.size() <= 1) {
        // No words give an empty verbatim text, and one word is returned alone, without "and".
        return TText::Verbatim(words.empty() ? std::string() : words.front());
    }
    std::vector<TText> first;
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        first.push_back(TText::Verbatim(words[i]));
    }
    TText list(end == TListEnd::And ? KV_TEXT_NOOP("kv", "%1 and %2")
                                    : KV_TEXT_NOOP("kv", "%1 or %2"));
    // For "a", "b", "c", %1 becomes the Joined "a, b" and %2 becomes "c", giving "a, b and c".
    return list.Arg(TText::Joined(std::move(first), ", ")).Arg(words.back());
}

} // namespace kv
