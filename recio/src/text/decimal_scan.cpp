/*
 * Turns a string of decimal digits and a power of ten into a double, a float or a 64-bit integer.
 * The floating conversions write digits and exponent as one text for std::from_chars and settle an
 * out-of-range result from the decimal magnitude; only the double one first tries a single exact
 * operation. The integer conversion tests each step against the limit before taking it.
 */
#include "text/decimal_scan.h"

#include <charconv>
#include <limits>

namespace recio {

double decimal_value(const char *digits, int32_t count, int64_t exponent, bool negative) {
    if (exact_case(count, exponent)) {
        uint64_t mantissa = 0;
        for (int32_t i = 0; i < count; ++i) mantissa = mantissa * 10 + static_cast<unsigned>(digits[i] - '0');
        return exact_value(mantissa, exponent, negative);
    }
    // "digits" "e" exponent is read by the exact conversion of the standard library.
    char text[64];
    // At most 40 digits, the e and the 20 characters of the longest exponent fit in the 64 bytes.
    std::memcpy(text, digits, static_cast<std::size_t>(count));
    char *end = text + count;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, exponent).ptr;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec == std::errc::result_out_of_range) {
        // The first digit is nonzero, so the value lies in [10^(count-1+e), 10^(count+e)).
        value = exponent + count > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

float decimal_float(const char *digits, int32_t count, int64_t exponent, bool negative) {
    char text[64];
    std::memcpy(text, digits, static_cast<std::size_t>(count));
    char *end = text + count;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, exponent).ptr;
    float value = 0.0f;
    auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec == std::errc::result_out_of_range)
        value = exponent + count > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    return negative ? -value : value;
}

int64_t integer_value(const char *digits, int32_t count, int64_t exponent, bool negative,
                      bool &overflow) {
    overflow = false;
    // A negative power of ten drops the digits after the point: truncation toward zero.
    if (exponent < 0) {
        // The digits 12345 with exponent -2 keep their first three, 123; with -5 or less nothing
        // is left.
        if (-exponent >= count) return 0;
        count += static_cast<int32_t>(exponent);
        exponent = 0;
    }
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    uint64_t magnitude = 0;
    for (int32_t i = 0; i < count; ++i) {
        const auto digit = static_cast<uint64_t>(digits[i] - '0');
        // Dividing the limit keeps the test itself from wrapping.
        if (magnitude > (limit - digit) / 10) {
            overflow = true;
            return 0;
        }
        magnitude = magnitude * 10 + digit;
    }
    // Zero must leave here: it never overflows, so the loop below would run exponent times.
    if (magnitude == 0) return 0;
    for (int64_t k = 0; k < exponent; ++k) {
        if (magnitude > limit / 10) {
            overflow = true;
            return 0;
        }
        magnitude *= 10;
    }
    // Negating while still unsigned lets 2^63 become the smallest int64_t.
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

}  // namespace recio
