#include "files/sequencerecordreader.h"

#include "files/fileio.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace kelvo {

namespace {

bool IsLineBreak(char c) {
    return c == '\n' || c == '\r';
}

bool HoldsLetter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

} // namespace

std::string_view RecordIdentifier(std::string_view header) {
    return header.substr(0, header.find_first_of(" \t"));
}

std::size_t LineBreakFinder::Find(char c, std::size_t from) {
    const std::size_t found = text_.find(c, from);
    const std::size_t end = found == std::string_view::npos ? text_.size() : found;
    searched_ += std::min(end + 1, text_.size()) - from;
    return end;
}

std::size_t LineBreakFinder::Next(std::size_t from) {
    if (!crSearched_ || (cr_ < from && cr_ < text_.size())) {
        cr_ = Find('\r', from);
        crSearched_ = true;
    }
    if (!lfSearched_ || (lf_ < from && lf_ < text_.size())) {
        lf_ = Find('\n', from);
        lfSearched_ = true;
    }
    return std::min(cr_, lf_);
}

std::string BoxLines(std::string_view text) {
    std::string lines;
    lines.reserve(text.size() + text.size() / 8);
    LineBreakFinder breaks(text);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = breaks.Next(pos);
        if (end == text.size()) {
            lines.append(text.substr(pos));
            break;
        }
        lines.append(text.substr(pos, end - pos));
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') {
            ++pos;
        }
        if (pos < text.size()) {
            lines.append("\r\n");
        }
    }
    return lines;
}

SequenceRecordReader::SequenceRecordReader(const QString& path, std::string unnamed)
    : path_(DisplayName(path)) {
    current_.header = std::move(unnamed);
    bool opened = false;
    if (path == QStringLiteral("-")) {
        opened = file_.open(fileno(stdin), QIODevice::ReadOnly | QIODevice::Unbuffered,
                            QFileDevice::DontCloseHandle);
    } else if (QFileInfo(path).isDir()) {
        Fail(Tr("it is a directory"));
        return;
    } else {
        file_.setFileName(path);
        // Unbuffered: the chunks go straight from the file into our buffer, with no copy between.
        opened = file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    if (!opened) {
        Fail(file_.errorString());
        return;
    }
    chunk_.resize(kChunkBytes);
}

void SequenceRecordReader::Fail(const QString& reason) {
    if (error_.isEmpty()) {
        error_ = CannotRead(path_, reason);
    }
}

bool SequenceRecordReader::Fill() {
    const qint64 count = file_.read(chunk_.data(), static_cast<qint64>(chunk_.size()));
    if (count < 0) {
        Fail(file_.errorString());
        return false;
    }
    pos_ = 0;
    end_ = static_cast<std::size_t>(count);
    nextHeader_ = Find('>', 0);
    nextComment_ = Find(';', 0);
    nextLf_ = Find('\n', 0);
    nextCr_ = Find('\r', 0);
    return count > 0;
}

std::size_t SequenceRecordReader::Find(char c, std::size_t from) const {
    const void* found = std::memchr(chunk_.data() + from, c, end_ - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - chunk_.data()) : end_;
}

void SequenceRecordReader::ReadLineEnd(std::string* kept) {
    // Cached like the marks, so that a chunk of many headers whose lines end in only one kind
    // of line break is still searched once.
    if (nextLf_ < pos_) {
        nextLf_ = Find('\n', pos_);
    }
    if (nextCr_ < pos_) {
        nextCr_ = Find('\r', pos_);
    }
    const std::size_t end = std::min(nextLf_, nextCr_);
    if (kept != nullptr) {
        kept->append(chunk_.data() + pos_, end - pos_);
    }
    if (end == end_) {
        pos_ = end_; // the line goes on in the next chunk
        return;
    }
    afterCr_ = chunk_[end] == '\r';
    pos_ = end + 1;
    state_ = State::Body;
    atLineStart_ = true;
}

// Takes the body text up to the next header or comment, or to the end of the chunk; true when
// a header ended a record, which is then in record. Only ">" and ";" are looked for, each once
// per stretch of the chunk, and the text between them is taken in one piece: a header or
// comment is one of them at the start of a line.
bool SequenceRecordReader::ReadBody(SequenceRecord& record) {
    if (afterCr_) {
        afterCr_ = false;
        if (chunk_[pos_] == '\n') {
            ++pos_; // the LF of the CR LF that ended a header or comment
            return false;
        }
    }
    std::size_t from = pos_;
    for (;;) {
        if (nextHeader_ < from) {
            nextHeader_ = Find('>', from);
        }
        if (nextComment_ < from) {
            nextComment_ = Find(';', from);
        }
        const std::size_t mark = std::min(nextHeader_, nextComment_);
        if (mark == end_) {
            current_.text.append(chunk_.data() + pos_, end_ - pos_);
            atLineStart_ = IsLineBreak(chunk_[end_ - 1]);
            pos_ = end_;
            return false;
        }
        const bool lineStart = mark == pos_ ? atLineStart_ : IsLineBreak(chunk_[mark - 1]);
        if (!lineStart) {
            from = mark + 1; // inside a line: part of the text
            continue;
        }
        current_.text.append(chunk_.data() + pos_, mark - pos_);
        pos_ = mark + 1;
        atLineStart_ = false;
        if (chunk_[mark] == ';') {
            state_ = State::Comment;
            return false;
        }
        state_ = State::Header;
        // The text before the first header is a record only when it holds a letter.
        const bool complete = sawHeader_ || HoldsLetter(current_.text);
        sawHeader_ = true;
        if (complete) {
            std::swap(record, current_);
        }
        current_.header.clear();
        current_.text.clear();
        current_.hasHeader = true;
        return complete;
    }
}

bool SequenceRecordReader::Next(SequenceRecord& record) {
    record.header.clear();
    record.text.clear();
    record.hasHeader = false;
    if (finished_ || !error_.isEmpty()) {
        return false;
    }
    for (;;) {
        if (pos_ == end_ && !Fill()) {
            if (!error_.isEmpty()) {
                return false;
            }
            // At the end every input hands out the record it was reading: a plain-text file its
            // only one, even when empty, and a FASTA file its last.
            finished_ = true;
            std::swap(record, current_);
            return true;
        }
        switch (state_) {
        case State::Body:
            if (ReadBody(record)) {
                return true;
            }
            break;
        case State::Header:
            ReadLineEnd(&current_.header);
            break;
        case State::Comment:
            ReadLineEnd(nullptr);
            break;
        }
    }
}

} // namespace kelvo
