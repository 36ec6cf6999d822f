#include "xsettings.h"

#include <cstdint>

namespace toolkit {

namespace {

/// Reads XSETTINGS data front to back, in the byte order the data declares; every read checks
/// that the data holds what it asks for, and after the first that fails, none reads anything.
class SettingsReader {
public:
    explicit SettingsReader(std::string_view data) : data_(data) { }

    [[nodiscard]] bool ok() const { return ok_; }

    /// Ends the reading: the data is not what the format defines.
    void fail() { ok_ = false; }

    void setBigEndian(bool big) { bigEndian_ = big; }

    std::uint32_t card(std::size_t bytes)
    {
        const std::string_view field = take(bytes);
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < field.size(); ++i) {
            const auto byte
                = static_cast<std::uint8_t>(field[bigEndian_ ? i : field.size() - 1 - i]);
            value = (value << 8U) | byte;
        }
        return value;
    }

    /// `length` bytes, and the padding that brings them to a multiple of four.
    std::string_view padded(std::uint32_t length)
    {
        const std::string_view field = take(length);
        take((4 - field.size() % 4) % 4);
        return field;
    }

    std::string_view take(std::size_t bytes)
    {
        if (!ok_ || bytes > data_.size() - at_) {
            ok_ = false;
            return {};
        }
        const std::string_view field = data_.substr(at_, bytes);
        at_ += bytes;
        return field;
    }

private:
    std::string_view data_;
    std::size_t at_ = 0;
    bool bigEndian_ = false;
    bool ok_ = true;
};

// The byte-order byte, as X11 itself writes it (LSBFirst, MSBFirst).
constexpr std::uint32_t leastSignificantFirst = 0;
constexpr std::uint32_t mostSignificantFirst = 1;

// The setting types, and the length of each type's value where it is fixed.
constexpr std::uint32_t integerSetting = 0;
constexpr std::uint32_t stringSetting = 1;
constexpr std::uint32_t colourSetting = 2;
constexpr std::size_t integerLength = 4;
constexpr std::size_t colourLength = 8; // red, green, blue and alpha, 16 bits each

} // namespace

std::optional<std::string> xsettingsString(std::string_view data, std::string_view name)
{
    SettingsReader reader(data);
    const std::uint32_t byteOrder = reader.card(1);
    if (byteOrder != leastSignificantFirst && byteOrder != mostSignificantFirst)
        return std::nullopt;
    reader.setBigEndian(byteOrder == mostSignificantFirst);
    reader.take(3);
    reader.card(4); // the settings' serial
    const std::uint32_t count = reader.card(4);
    for (std::uint32_t i = 0; i < count && reader.ok(); ++i) {
        const std::uint32_t type = reader.card(1);
        reader.take(1);
        const std::string_view settingName = reader.padded(reader.card(2));
        reader.card(4); // when it last changed
        std::string_view text;
        switch (type) {
        case integerSetting:
            reader.take(integerLength);
            break;
        case stringSetting:
            text = reader.padded(reader.card(4));
            break;
        case colourSetting:
            reader.take(colourLength);
            break;
        default:
            reader.fail();
            break;
        }
        if (reader.ok() && type == stringSetting && settingName == name)
            return std::string(text);
    }
    return std::nullopt;
}

} // namespace toolkit
