// Free-format reads of arbitrary input lines into integer and double targets, with err
// and end set so that every failure comes back as a code. Every statement is checked
// against a model that reads the text one character at a time, step by step as the
// layer's free-format input is laid down: codes, stored values bit for bit, and so,
// statement after statement, where each one left the input.
//
// The first byte chooses the statement: bits 0-1 the number of items less one, bits
// 2-5 the kind of each item (set: double), bit 6 an item of three elements. The rest
// is the input, read statement after statement until the end of the file. With bit 7
// set, every item is of one of the other types (bits 2-5 choose it), checked without
// the model: codes of the layer's input errors only, logical targets 0 or 1, and every
// statement ending idle.
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "recio.h"
#include "statement/statement.h"

namespace {

constexpr int32_t input_unit = 10;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// Connects the input unit to a file holding the bytes.
bool attach(const uint8_t *data, size_t size) {
    FILE *file = std::fopen("fuzz-input", "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) return false;
    static olist o{};
    o = olist{1, input_unit, "fuzz-input", 10, "old", nullptr, nullptr, 0, nullptr};
    return f_open(&o) == 0;
}

// The model: a unit over text whose CR LF pairs are already single line ends.
class model {
public:
    explicit model(std::string text) : text_(std::move(text)) {}

    int32_t start() {
        lquit_ = false;
        lcount_ = 0;
        l_eof_ = false;
        return at_end_ ? -1 : 0;
    }

    // One item of count elements; integer targets in ints, doubles in reals.
    int32_t item(bool integer, int32_t count, int32_t *ints, double *reals) {
        for (int32_t i = 0; i < count; ++i) {
            if (lquit_) return 0;
            if (l_eof_) return -1;
            bool scan = true;
            if (lcount_ == 0) {
                ltype_ = 0;
                int c;
                do c = get();
                while (c == ' ' || c == '\t' || c == '\n');
                if (c == EOF) return -1;
                if (c == '/') {
                    lquit_ = true;
                    scan = false;
                } else if (c == ',') {
                    lcount_ = 1;
                    scan = false;
                } else {
                    unget(c);
                }
            }
            if (scan) {
                if (int32_t rc = value(integer)) return rc;
                int c;
                do c = get();
                while (c == ' ' || c == '\t');
                if (c != ',' || lcount_ > 1) unget(c);
            }
            if (lquit_) return 0;
            if (ltype_ != 0) {
                if (integer) {
                    ints[i] = lx_ > -2147483649.0 && lx_ < 2147483648.0 ? static_cast<int32_t>(lx_)
                                                                        : INT32_MIN;
                } else {
                    reals[i] = lx_;
                }
            }
            if (lcount_ > 0) --lcount_;
        }
        return 0;
    }

    int32_t end() {
        if (at_end_) return 0;
        return skip_line();
    }

private:
    int get() {
        if (at_end_) return EOF;
        if (at_ == text_.size()) {
            at_end_ = l_eof_ = true;
            return EOF;
        }
        return static_cast<unsigned char>(text_[at_++]);
    }
    void unget(int c) {
        if (c != EOF) --at_;
    }
    int32_t skip_line() {
        for (;;) {
            int c = get();
            if (c == '\n') return 0;
            if (c == EOF) return -1;
        }
    }
    // A failure of the scan: the character that showed it goes back, the rest of the
    // line is passed over.
    int32_t fail(int c, int32_t code) {
        unget(c);
        skip_line();
        return code;
    }
    static bool digit(int c) { return c >= '0' && c <= '9'; }

    int32_t value(bool integer) {
        if (lcount_ > 0) return 0;
        lcount_ = 1;
        ltype_ = 0;
        bool after_star = false;
        bool repeat_seen = false;
        long long e = 0;
        std::string digits;
        long long seen;
        bool negative;
        int c;
        for (;;) {
            digits.clear();
            seen = 0;
            negative = false;
            bool dropped = false;
            c = get();
            if (c == '-') {
                negative = true;
                c = get();
            } else if (c == '+') {
                c = get();
            }
            while (c == '0') {
                ++seen;
                c = get();
            }
            while (digit(c)) {
                if (digits.size() < 40) {
                    digits += static_cast<char>(c);
                } else {
                    ++e;
                    dropped = true;
                }
                c = get();
            }
            if (c != '*' || after_star) break;
            if (digits.empty() || dropped || negative) return fail(c, 112);
            const long long count = digits.size() > 10 ? LLONG_MAX : std::stoll(digits);
            lcount_ = count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
            after_star = repeat_seen = true;
        }
        if (c == '.') {
            if (integer) return fail(c, 115);
            c = get();
            if (digits.empty()) {
                while (c == '0') {
                    ++seen;
                    --e;
                    c = get();
                }
            }
            while (digit(c)) {
                if (digits.size() < 40) {
                    digits += static_cast<char>(c);
                    --e;
                }
                c = get();
            }
        }
        seen += static_cast<long long>(digits.size());
        bool exponent = false;
        bool exponent_negative = false;
        if (c == '+' || c == '-') {
            exponent = true;
            exponent_negative = c == '-';
            c = get();
        } else if (seen > 0 && (c == 'D' || c == 'E' || c == 'd' || c == 'e')) {
            if (integer) return fail(c, 115);
            exponent = true;
            c = get();
            if (c == '+' || c == '-') {
                exponent_negative = c == '-';
                c = get();
            }
        }
        if (exponent) {
            if (!digit(c)) return fail(c, 112);
            long long power = 0;
            do {
                power = power * 10 + (c - '0');
                if (power > 99999999) return fail(c, 112);
                c = get();
            } while (digit(c));
            e += exponent_negative ? -power : power;
        }
        unget(c);
        if (digits.empty()) {
            lx_ = 0.0;
        } else {
            // The platform's decimal conversion, correctly rounded.
            const std::string text = digits + "e" + std::to_string(e);
            lx_ = std::strtod(text.c_str(), nullptr);
            if (negative) lx_ = -lx_;
        }
        if (seen > 0) {
            ltype_ = 3;
            return 0;
        }
        if (c == ',' || c == '/' || (repeat_seen && (c == ' ' || c == '\t' || c == '\n'))) return 0;
        skip_line();
        return 112;
    }

    std::string text_;
    std::size_t at_ = 0;
    bool at_end_ = false;
    bool l_eof_ = false;
    bool lquit_ = false;
    int32_t lcount_ = 0;
    int32_t ltype_ = 0;
    double lx_ = 0.0;
};

// The input as the platform's text stream gives it: each CR right before a LF goes.
std::string text_of(const uint8_t *data, size_t size) {
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') continue;
        text += static_cast<char>(data[i]);
    }
    return text;
}

bool same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

constexpr int32_t other_types[] = {
    RECIO_TYPE_INTEGER1, RECIO_TYPE_INTEGER2,       RECIO_TYPE_INTEGER8, RECIO_TYPE_REAL,
    RECIO_TYPE_COMPLEX,  RECIO_TYPE_DOUBLE_COMPLEX, RECIO_TYPE_LOGICAL1, RECIO_TYPE_LOGICAL2,
    RECIO_TYPE_LOGICAL,  RECIO_TYPE_TEXT,           RECIO_TYPE_TEXT,     RECIO_TYPE_LOGICAL,
    RECIO_TYPE_COMPLEX,  RECIO_TYPE_INTEGER8,       RECIO_TYPE_REAL,     RECIO_TYPE_INTEGER1};

// The length of one element of type: a text of 5 characters, else the type's size.
int32_t element_length(int32_t type) {
    switch (type) {
    case RECIO_TYPE_TEXT:
        return 5;
    case RECIO_TYPE_INTEGER1:
    case RECIO_TYPE_LOGICAL1:
        return 1;
    case RECIO_TYPE_INTEGER2:
    case RECIO_TYPE_LOGICAL2:
        return 2;
    case RECIO_TYPE_REAL:
    case RECIO_TYPE_LOGICAL:
        return 4;
    case RECIO_TYPE_COMPLEX:
    case RECIO_TYPE_INTEGER8:
        return 8;
    default:
        return 16;  // a double complex
    }
}

// The statements of bit 7 over the connected input.
void read_other_types(unsigned layout) {
    const int32_t type = other_types[(layout >> 2) & 15];
    const int32_t items = static_cast<int32_t>(layout & 3) + 1;
    const int32_t count = (layout & 64) ? 3 : 1;
    const bool logical =
        type == RECIO_TYPE_LOGICAL || type == RECIO_TYPE_LOGICAL1 || type == RECIO_TYPE_LOGICAL2;
    static cilist list{};
    list = cilist{1, input_unit, 1, nullptr, 0};
    for (int statement = 0; statement < 10000; ++statement) {
        int32_t rc = s_rsle(&list);
        if (rc != 0) break;
        for (int32_t item = 0; item < items && rc == 0; ++item) {
            alignas(8) unsigned char targets[3 * 16];
            std::memset(targets, 0x7f, sizeof targets);
            const int32_t length = element_length(type);
            rc = do_lio(&type, &count, targets, length);
            check(rc == 0 || rc == -1 || rc == 112 || rc == 115 || rc == 116);
            if (logical && rc == 0)
                for (int32_t i = 0; i < count; ++i) {
                    const unsigned char *t = targets + i * length;
                    check(t[0] == 0x7f || t[0] <= 1);
                }
        }
        if (rc == 0) rc = e_rsle();
        check(recio::f__init == 1);
        if (rc == -1) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool started = false;
    if (!started) {
        f_init();
        started = true;
    }
    if (size < 2) return 0;
    const unsigned layout = data[0];
    if (!attach(data + 1, size - 1)) return 0;
    if (layout & 128) {
        read_other_types(layout);
        static cllist close{};
        close = cllist{1, input_unit, nullptr};
        f_clos(&close);
        return 0;
    }
    model expected(text_of(data + 1, size - 1));

    static cilist list{};
    list = cilist{1, input_unit, 1, nullptr, 0};
    static const int32_t integer = RECIO_TYPE_INTEGER, real = RECIO_TYPE_DOUBLE;
    const int32_t items = static_cast<int32_t>(layout & 3) + 1;
    const int32_t count = (layout & 64) ? 3 : 1;
    for (int statement = 0; statement < 10000; ++statement) {
        int32_t rc = s_rsle(&list);
        check(rc == expected.start());
        if (rc != 0) break;
        for (int32_t item = 0; item < items && rc == 0; ++item) {
            int32_t ints[3] = {7, 7, 7}, model_ints[3] = {7, 7, 7};
            double reals[3] = {0.5, 0.5, 0.5}, model_reals[3] = {0.5, 0.5, 0.5};
            const bool is_integer = (layout & (4u << item)) == 0;
            rc = is_integer ? do_lio(&integer, &count, ints, sizeof ints[0])
                            : do_lio(&real, &count, reals, sizeof reals[0]);
            check(rc == expected.item(is_integer, count, model_ints, model_reals));
            for (int32_t i = 0; i < 3; ++i)
                check(ints[i] == model_ints[i] && same(reals[i], model_reals[i]));
        }
        if (rc == 0) {
            rc = e_rsle();
            check(rc == expected.end());
        }
        check(recio::f__init == 1);  // every statement ends idle, also after an error
        if (rc == -1) {
            // After end of file the next read start fails at once.
            check(s_rsle(&list) == -1);
            break;
        }
    }
    static cllist close_list{};
    close_list = cllist{1, input_unit, nullptr};
    f_clos(&close_list);
    return 0;
}
