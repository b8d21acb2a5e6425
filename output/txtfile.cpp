/*
 * Buffered UTF-8 writer for text files. TxtCreate opens the file unbuffered and truncating. Write,
 * WriteChar and WriteLn encode their text into FBuffer through PutBytes, which writes to the file
 * whenever the buffer would overflow. TxtClose writes out any held surrogate, flushes, closes and
 * reports a failure in Msg. Writing before TxtCreate or after TxtClose throws EInOutError through
 * CheckOpen, and so does a failed flush during writing; the destructor flushes quietly instead.
 */
#include "txtfile.h"

#include "errors.h"

#include <QCoreApplication>
#include <QFile>

// The messages a student sees when a file cannot be written.
namespace {
class TTxtFileTexts {
    Q_DECLARE_TR_FUNCTIONS(TxtFile)
};
} // namespace

namespace kv {

TTxtFile::TTxtFile() = default;

// Uses TryFlush rather than Flush, so a write failure at destruction is dropped instead of thrown;
// only TxtClose reports it.
TTxtFile::~TTxtFile() {
    if (IsOpen()) {
        TryFlush();
        ReleaseFile();
    }
}

bool TTxtFile::IsOpen() const {
    return FFile && FFile->isOpen();
}

void TTxtFile::CheckOpen() const {
    if (!IsOpen()) {
        throw EInOutError("File not open");
    }
}

// The empty-string return comes before the surrogate step, so an empty write leaves a held
// surrogate held. A high surrogate that ends one call is kept in FHeldSurrogate and put before the
// next non-empty call, so both halves reach toUtf8 together and become one four-byte sequence.
void TTxtFile::Write(QStringView s) {
    CheckOpen();
    if (s.isEmpty()) {
        return;
    }
    // A surrogate pair may arrive in two writes: keep a trailing high surrogate
    // back until its partner comes, so that the pair is encoded as one character.
    QString joined;
    if (FHeldSurrogate != 0) {
        joined.reserve(s.size() + 1);
        joined.append(QChar(FHeldSurrogate));
        joined.append(s);
        s = joined;
        FHeldSurrogate = 0;
    }
    if (s.back().isHighSurrogate()) {
        FHeldSurrogate = s.back().unicode();
        s.chop(1);
    }
    if (!s.isEmpty()) {
        const QByteArray bytes = s.toUtf8();
        PutBytes(bytes.constData(), bytes.size());
    }
}

void TTxtFile::WriteChar(QChar c) {
    // An ASCII character with nothing held is exactly one UTF-8 byte and skips the string path;
    // anything else goes through Write so that a held high surrogate can be paired.
    if (c.unicode() < 0x80 && FHeldSurrogate == 0) {
        CheckOpen();
        const char byte = static_cast<char>(c.unicode());
        PutBytes(&byte, 1);
    } else {
        Write(QStringView(&c, 1));
    }
}

void TTxtFile::WriteLn() {
    Write(u"\r\n");
}

// If the new bytes would overflow the buffer, what it holds is written first. A chunk longer than
// BufferSize then fills the buffer alone and is written at once. Flush throws on failure, so the
// bytes are either buffered or reported.
void TTxtFile::PutBytes(const char* data, qsizetype len) {
    if (FBuffer.size() + len > BufferSize) {
        Flush();
    }
    if (len > BufferSize) {
        FBuffer = QByteArray(data, len);
        Flush();
    } else {
        FBuffer.append(data, len);
    }
}

// The file is opened unbuffered, so a single write may take only part of the buffer; the loop
// continues from where the last write stopped. On failure the written prefix is removed, so the
// buffer keeps exactly the bytes still owed to the file.
bool TTxtFile::TryFlush() {
    if (FBuffer.isEmpty()) {
        return true;
    }
    qsizetype done = 0;
    while (done < FBuffer.size()) {
        const qint64 n = FFile->write(FBuffer.constData() + done, FBuffer.size() - done);
        if (n <= 0) {
            FBuffer.remove(0, done);
            return false;
        }
        done += static_cast<qsizetype>(n);
    }
    FBuffer.clear();
    return true;
}

void TTxtFile::Flush() {
    if (!TryFlush()) {
        const QString reason = FFile->errorString();
        throw EInOutError(
            QStringLiteral("Cannot write file %1: %2").arg(FFileName, reason).toStdString());
    }
}

void TTxtFile::ReleaseFile() {
    if (FFile) {
        FFile->close();
    }
    FFile.reset();
    FBuffer = QByteArray();
    FHeldSurrogate = 0;
}

// A file still open in F is flushed and closed first, and a failure of that flush is ignored. An
// empty file name fails like a file that cannot be opened.
bool TxtCreate(TTxtFile& F, const QString& FileName, QString& Msg) {
    Msg.clear();
    if (F.IsOpen()) {
        F.TryFlush();
        F.ReleaseFile();
    }
    auto file = std::make_unique<QFile>(FileName);
    if (FileName.isEmpty() ||
        !file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        Msg = TTxtFileTexts::tr("Cannot create file %1").arg(FileName) +
              QStringLiteral("[TxtCreate]");
        return false;
    }
    F.FFile = std::move(file);
    F.FFileName = FileName;
    F.FBuffer.reserve(TTxtFile::BufferSize);
    return true;
}

bool TxtClose(TTxtFile& F, QString& Msg) {
    Msg.clear();
    if (!F.IsOpen()) {
        return true;
    }
    bool ok = true;
    if (F.FHeldSurrogate != 0) {
        // A lone high surrogate at the end: written as the replacement character.
        const QByteArray bytes = QString(QChar(F.FHeldSurrogate)).toUtf8();
        F.FHeldSurrogate = 0;
        F.FBuffer.append(bytes);
    }
    if (!F.TryFlush()) {
        ok = false;
    }
    F.FFile->close();
    // Closing can itself fail, and that failure is reported like a failed flush.
    if (F.FFile->error() != QFileDevice::NoError) {
        ok = false;
    }
    F.ReleaseFile();
    if (!ok) {
        Msg = TTxtFileTexts::tr("Cannot close file") + QStringLiteral("[TxtClose]");
    }
    return ok;
}

} // namespace kv
