#pragma once

// Plain text read as text (not as a workbook of comma-separated values) goes
// into the app's own plain-text model, which lives above the engine. It
// plugs into the document service through this interface, which the
// program linking that model registers once
// (DocumentService::RegisterPlainTextFormat); without one, text reads as a
// workbook only.

#include "Platform/Foundation/Data.h"
#include "Platform/Foundation/Object.h"

#include <cstdint>
#include <string>

namespace kelmo {

class Document1;

// How a plain-text model is written.
enum class PlainTextSave : uint8_t {
    // The encoding it was read in and each paragraph's own line end (a new
    // document: the chosen encoding and CR LF).
    AsRead,
    // 8-bit when every character has a byte there, else UTF-16LE after its
    // mark; each paragraph's own line end.
    Chosen,
    // The chosen encoding, CR LF between paragraphs and none after the last.
    Fresh,
};

class PlainTextFormat {
public:
    virtual ~PlainTextFormat() = default;

    // The model of the bytes (empty bytes give an empty document); note
    // gets one line about what the reading cut short, or stays empty.
    virtual Ref<Object> Read(const Data& bytes, std::string& note) const = 0;
    // A new document: one empty paragraph.
    virtual Ref<Object> New() const = 0;
    // The bytes of a model this format made; null for another object.
    virtual RefPtr<Data> Write(Object& model, PlainTextSave how) const = 0;
    // The model as a new word-processing document; leftOut (when given)
    // gets what it could not carry (counts, comma separated). Null for
    // another object.
    virtual RefPtr<Document1> ToWordDocument(Object& model, std::string* leftOut) const = 0;
};

} // namespace kelmo
