// A JSON writer just big enough for the inspector: objects, arrays, numbers, booleans, null and
// UTF-16 strings written as UTF-8.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace json {

class Writer {
public:
    Writer &beginObject() { return open('{'); }
    Writer &endObject() { return close('}'); }
    Writer &beginArray() { return open('['); }
    Writer &endArray() { return close(']'); }

    Writer &key(std::string_view name)
    {
        separate();
        text_ += '"';
        text_ += name;
        text_ += "\":";
        afterKey_ = true;
        return *this;
    }

    Writer &number(long long value) { return raw(std::to_string(value)); }
    Writer &boolean(bool value) { return raw(value ? "true" : "false"); }
    Writer &null() { return raw("null"); }

    Writer &string(std::wstring_view value)
    {
        separate();
        text_ += '"';
        for (std::size_t i = 0; i < value.size(); ++i)
            append(codePointAt(value, i));
        text_ += '"';
        return *this;
    }

    [[nodiscard]] const std::string &text() const { return text_; }

private:
    Writer &open(char bracket)
    {
        separate();
        text_ += bracket;
        first_ = true;
        return *this;
    }

    Writer &close(char bracket)
    {
        text_ += bracket;
        first_ = false;
        return *this;
    }

    Writer &raw(std::string_view value)
    {
        separate();
        text_ += value;
        return *this;
    }

    // A comma before every value but the first of its object or array, and none after a key.
    void separate()
    {
        if (afterKey_)
            afterKey_ = false;
        else if (!first_)
            text_ += ',';
        first_ = false;
    }

    static char32_t codePointAt(std::wstring_view value, std::size_t &i)
    {
        const char32_t unit = value[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < value.size()) {
            const char32_t low = value[i + 1];
            if (low >= 0xDC00 && low < 0xE000) {
                ++i;
                return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
        }
        return unit;
    }

    void append(char32_t point)
    {
        if (point == '"' || point == '\\') {
            text_ += '\\';
            text_ += static_cast<char>(point);
        } else if (point < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(point));
            text_ += escaped;
        } else if (point < 0x80) {
            text_ += static_cast<char>(point);
        } else if (point < 0x800) {
            text_ += static_cast<char>(0xC0 | (point >> 6));
            text_ += static_cast<char>(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            text_ += static_cast<char>(0xE0 | (point >> 12));
            text_ += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            text_ += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            text_ += static_cast<char>(0xF0 | (point >> 18));
            text_ += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
            text_ += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
            text_ += static_cast<char>(0x80 | (point & 0x3F));
        }
    }

    std::string text_;
    bool first_ = true;
    bool afterKey_ = false;
};

} // namespace json
