/*
 * Turns model texts into QStrings. Verbatim texts pass through unchanged, joined texts translate
 * each part and join them, and marked texts translate their pattern under TextContext, then fill
 * in their arguments, each translated the same way recursively.
 */
#include "modeltext.h"

#include <QCoreApplication>
#include <vector>

namespace kv {

QString TranslatedWord(const std::string& english) {
    return QCoreApplication::translate(TextContext, english.c_str());
}

QString Translated(const TText& text) {
    switch (text.Kind()) {
    case TText::TKind::Verbatim:
        return QString::fromStdString(text.Source());
    case TText::TKind::Joined: {
        QStringList parts;
        for (const TText& part : text.Args()) {
            parts << Translated(part);
        }
        // For a joined text the source is the separator, and it is used untranslated.
        return parts.join(QString::fromStdString(text.Source()));
    }
    case TText::TKind::Marked:
        break;
    }
    std::vector<std::string> args;
    args.reserve(text.Args().size());
    for (const TText& arg : text.Args()) {
        args.push_back(Translated(arg).toStdString());
    }
    // The same substitution as the English, on the translated pattern.
    return QString::fromStdString(
        SubstituteArgs(TranslatedWord(text.Source()).toStdString(), args));
}

} // namespace kv
