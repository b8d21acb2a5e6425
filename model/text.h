// The texts the model composes for the student (explanations, data-check
// messages), kept as what they say rather than as finished sentences, so
// that the model stays free of Qt and a layer with Qt can say them in the
// student's language.
//
// Every English text of the model meant for the screen is written once, here
// in model/ (and document/), marked with KV_TEXT_NOOP("kv", "..."): the
// translation tools collect the marked texts (as if they were
// QT_TRANSLATE_NOOP, always in the context "kv"), and the Qt layer looks
// them up (kv::Translated and kv::TranslatedWord, output/modeltext.h). A text
// with parts that vary has %1 to %9 where they go, and is built as a TText
// with its arguments: names and numbers verbatim, other marked texts nested.
// English() says a text as it stands in the source, for kvsolve, the debug
// log and tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Marks an English text of the model for translation; context is always "kv".
#define KV_TEXT_NOOP(context, text) text

namespace kv {

// The translation context of every text of the model.
inline constexpr const char* TextContext = "kv";

class TText {
public:
    enum class TKind { Marked, Verbatim, Joined };

    TText() = default;
    // A marked text (KV_TEXT_NOOP) with %1 to %9 where its arguments go.
    explicit TText(const char* source) : FSource(source ? source : "") {}
    // Words that are never translated: a variable's name, a number.
    static TText Verbatim(std::string text);
    // The parts one after another with separator between them (verbatim).
    static TText Joined(std::vector<TText> parts, std::string separator);

    // The next argument (%1, then %2, ...).
    TText& Arg(TText arg);
    TText& Arg(std::string verbatim);
    TText& Arg(const char* verbatim) { return Arg(std::string(verbatim)); }
    TText& Arg(int number) { return Arg(std::to_string(number)); }

    TKind Kind() const { return FKind; }
    bool empty() const;
    // The marked English text (Marked), the words (Verbatim) or the separator
    // (Joined).
    const std::string& Source() const { return FSource; }
    // The arguments (Marked) or the parts (Joined).
    const std::vector<TText>& Args() const { return FArgs; }

    // The text in English, as written in the source.
    std::string English() const;

    bool operator==(const TText&) const = default;

private:
    TKind FKind = TKind::Marked;
    std::string FSource;
    std::vector<TText> FArgs;
};

// pattern with %1 to %9 replaced by args[0] to args[8] in one pass (an
// argument's own "%1" stays as it is); a marker without its argument stays.
std::string SubstituteArgs(std::string_view pattern, const std::vector<std::string>& args);

// "a", "a and b", "a, b and c"; with Or "or" for the last.
enum class TListEnd { And, Or };
TText WordList(const std::vector<std::string>& words, TListEnd end = TListEnd::And);

} // namespace kv
