#include "text/decimal_scan.h"

namespace recio {

double decimal_value(const char *digits, int32_t count, int64_t exponent, bool negative) {
    if (exact_case(count, exponent)) {
        uint64_t mantissa = 0;
        for (int32_t i = 0; i < count; ++i) mantissa = mantissa * 10 + static_cast<unsigned>(digits[i] - '0');
        return exact_value(mantissa, exponent, negative);
    }
    char text[64];
    std::memcpy(text, digits, static_cast<std::size_t>(count));
    const double value = converted_decimal<double>(text, sizeof text, count, exponent);
    return negative ? -value : value;
}

float decimal_float(const char *digits, int32_t count, int64_t exponent, bool negative) {
    char text[64];
    std::memcpy(text, digits, static_cast<std::size_t>(count));
    const float value = converted_decimal<float>(text, sizeof text, count, exponent);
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
