#ifndef VELKORA_PLOG_OBJECT_H
#define VELKORA_PLOG_OBJECT_H
/// @file
/// Style objects of the diagrams: pens, brushes, fonts, texts, axis grids and
/// opaque blocks of caller data. Each turns itself into one line of text
/// (fields separated by "!", numbers in the C locale) and back, so that a
/// host can store a diagram's look as text.
///
/// Reading is lenient: fields that can be read are taken, missing ones keep
/// their Reset values, extra ones are reported as warnings, and the result
/// tells whether the field count was exact (0) or not (-1).
#include "velkora/Export.h"
#include "velkora/GdiTypes.h"

#include <cstdint>
#include <string>

/// A style object of a diagram with a text form, as style texts store it
/// (fields separated by "!").
class VELKORA_API PLogObject {
public:
    virtual ~PLogObject() = default;
    /// The text form.
    virtual std::string ToString() const = 0;
    /// Resets the object and reads the text form: 0, or -1 for a null text
    /// or a field count that differs (the fields read are kept; a field
    /// too many is reported).
    virtual int FromString(const char* text) = 0;
};

/// A pen: the logical pen record. Text form: style!width x!width y!colour.
class VELKORA_API PLogPen : public PLogObject, public velkora::gdi::LOGPEN {
public:
    /// A zeroed pen (solid, width 0, black).
    PLogPen() { Reset(); }
    /// Zeroes the record.
    void Reset();
    /// Copies the record; -1 for a null pointer, else 0.
    int FromLOGPEN(const velkora::gdi::LOGPEN* pen);
    std::string ToString() const override;
    int FromString(const char* text) override;
};

/// A brush: the logical brush record. Text form: style!colour!hatch.
class VELKORA_API PLogBrush : public PLogObject, public velkora::gdi::LOGBRUSH {
public:
    /// A zeroed brush (solid black).
    PLogBrush() { Reset(); }
    /// Zeroes the record.
    void Reset();
    /// Copies the record; -1 for a null pointer, else 0.
    int FromLOGBRUSH(const velkora::gdi::LOGBRUSH* brush);
    std::string ToString() const override;
    int FromString(const char* text) override;
};

/// A font: the logical font record (height in points when a diagram canvas
/// creates it), the text colour, the background colour and whether the text
/// background stays transparent. Text form: the 13 numbers of the record,
/// the face name, text colour, background colour, transparent (0 or 1).
class VELKORA_API PLogFont : public PLogObject, public velkora::gdi::LOGFONTA {
public:
    /// A zeroed font, black on white, transparent.
    PLogFont() { Reset(); }
    /// Zeroes the record; black text on white, transparent.
    void Reset();
    /// Copies the record (when given) and sets the colours and the flag;
    /// -1 for a null record, else 0.
    int FromLOGFONT(const velkora::gdi::LOGFONTA* font, uint32_t textColor, uint32_t backColor,
                    bool isTransparent);
    std::string ToString() const override;
    int FromString(const char* text) override;

    uint32_t text_color = 0;        ///< text colour
    uint32_t back_color = 0xFFFFFF; ///< background colour (when not transparent)
    bool transparent = true;        ///< the text background is left as it is
};

/// A plain text; its text form is the text itself.
class VELKORA_API PLogText : public PLogObject {
public:
    /// An empty text.
    PLogText() = default;
    /// A copy of `text` (null: empty).
    explicit PLogText(const char* text) : text_(text ? text : "") {}
    /// Empties the text.
    void Reset() { text_.clear(); }
    /// The text.
    const std::string& Text() const { return text_; }
    std::string ToString() const override { return text_; }
    /// -1 (reported) for a null text.
    int FromString(const char* text) override;

private:
    std::string text_;
};

/// A block of caller data, not owned (it must outlive this object). Text
/// form: two lowercase hexadecimal digits per byte.
class VELKORA_API PLogData : public PLogObject {
public:
    /// No block.
    PLogData() = default;
    /// The block of `size` bytes at `data`.
    PLogData(void* data, size_t size) : data_(static_cast<uint8_t*>(data)), size_(size) {}
    std::string ToString() const override;
    /// Fills the block from the start, at most its size; -1 (reported) for a
    /// null text.
    int FromString(const char* text) override;

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

#endif // VELKORA_PLOG_OBJECT_H
