// recio.hpp: the C++20 interface of recio, header-only over the C interface of recio.h.
//
// One call is one statement: its start, every item, its end. The control lists built
// here set err and end, so every failure (end of file too) comes back as a status and
// never ends the process.
//
//     recio::status s = recio::write(6, "(I5,1X,F8.3,1X,A)", n, x, name);
//
// A format given as a literal is a recio::format_string: its text is parsed when the
// program is compiled, by the same grammar as the layer's, and each item is checked
// against the data edit it will meet, through repeat counts, groups and reversion. A
// text the layer would refuse, an item its edit does not take, items for a format
// without data edits, or a zero width on a read, is a compile error naming the reason
// and the column. The layer knows such a format by the literal's address and
// fingerprint: it compiles it once per thread while it stays among its latest four,
// and then the statement parses nothing and compares no characters (one of more than
// twelve operations is found by its characters). A recio::runtime_format, and a format held in a variable
// (const char *, std::string, std::string_view), is checked by the layer only: its
// failures are the layer's codes (100 for the text, 117 for an item its edit does not
// take).
//
// Items: signed integers of 1, 2, 4 and 8 bytes; float, double; std::complex of
// either (one real edit per part); bool (a 1-byte logical) and recio::logical (4 bytes);
// texts (std::string_view, std::string, std::span<char>, char arrays: a string literal
// or const char[N] writes N-1 characters, a char[N] read fills N, a std::string read
// keeps its size); and std::array, built-in arrays, std::span and std::vector of any of
// these. Any other type is a compile error naming it.
//
// Usable with -fno-exceptions: status::check, which throws, is then not declared.
#ifndef RECIO_HPP
#define RECIO_HPP

#if __cplusplus < 202002L && !(defined(_MSVC_LANG) && _MSVC_LANG >= 202002L)
#error "recio.hpp needs C++20; recio.h serves C and older C++"
#endif

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "recio.h"
#include "recio/format_grammar.h"
#include "recio/format_program.h"

namespace recio {

// The result of an operation: the layer's code (0 ok, -1 end of file, 1..99 host,
// 100..132 layer, and any code the layer adds later).
class status {
public:
    constexpr status() noexcept = default;
    constexpr explicit status(std::int32_t code) noexcept : code_(code) {}
    constexpr std::int32_t code() const noexcept { return code_; }
    constexpr bool ok() const noexcept { return code_ == 0; }
    constexpr bool eof() const noexcept { return code_ == -1; }
    constexpr explicit operator bool() const noexcept { return ok(); }
    const char *message() const noexcept { return recio_message(code_); }
    inline std::error_code error_code() const noexcept;
#if defined(__cpp_exceptions)
    inline void check() const;  // throws recio::error unless ok()
#endif
    friend constexpr bool operator==(status, status) noexcept = default;

private:
    std::int32_t code_ = 0;
};

namespace detail {
class error_category_impl final : public std::error_category {
public:
    const char *name() const noexcept override { return "recio"; }
    std::string message(int code) const override { return recio_message(code); }
};
}  // namespace detail

// The category of the layer's codes; its name() is "recio".
inline const std::error_category &category() noexcept {
    static const detail::error_category_impl instance;
    return instance;
}

inline std::error_code status::error_code() const noexcept { return {code_, category()}; }

// What status::check throws; what() holds the code's message.
class error : public std::system_error {
public:
    explicit error(recio::status s) : std::system_error(s.error_code()), status_(s) {}
    recio::status status() const noexcept { return status_; }

private:
    recio::status status_;
};

#if defined(__cpp_exceptions)
inline void status::check() const {
    if (!ok()) throw error(*this);
}
#endif

// A 4-byte logical: nonzero is true.
struct logical {
    std::int32_t value = 0;
    friend constexpr bool operator==(logical, logical) noexcept = default;
};

// Free format.
inline constexpr struct list_t {
} list{};

// A format checked at run time only.
struct runtime_format {
    std::string_view text;
};

// An internal file over the caller's characters: records of reclen characters.
struct internal_file {
    std::span<char> area;
    std::size_t reclen;
};

namespace detail {

template <class T>
inline constexpr bool always_false = false;

template <class T>
inline constexpr bool is_char_like =
    std::is_same_v<T, char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
    std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

template <class T>
inline constexpr bool is_signed_integer =
    std::is_integral_v<T> && std::is_signed_v<T> && !is_char_like<T> && !std::is_same_v<T, bool>;

// The type code of a value item, 0 for a type that is none.
template <class T>
constexpr std::int32_t value_code() {
    if constexpr (std::is_same_v<T, bool>) {
        return sizeof(bool) == 1 ? RECIO_TYPE_LOGICAL1 : 0;
    } else if constexpr (std::is_same_v<T, logical>) {
        return RECIO_TYPE_LOGICAL;
    } else if constexpr (std::is_same_v<T, float>) {
        return RECIO_TYPE_REAL;
    } else if constexpr (std::is_same_v<T, double>) {
        return RECIO_TYPE_DOUBLE;
    } else if constexpr (std::is_same_v<T, std::complex<float>>) {
        return RECIO_TYPE_COMPLEX;
    } else if constexpr (std::is_same_v<T, std::complex<double>>) {
        return RECIO_TYPE_DOUBLE_COMPLEX;
    } else if constexpr (is_signed_integer<T>) {
        return sizeof(T) == 1   ? RECIO_TYPE_INTEGER1
               : sizeof(T) == 2 ? RECIO_TYPE_INTEGER2
               : sizeof(T) == 4 ? RECIO_TYPE_INTEGER
               : sizeof(T) == 8 ? RECIO_TYPE_INTEGER8
                                : 0;
    } else {
        return 0;
    }
}

template <class T>
struct is_std_array : std::false_type {};
template <class E, std::size_t N>
struct is_std_array<std::array<E, N>> : std::true_type {};
template <class T>
struct is_span : std::false_type {};
template <class E, std::size_t N>
struct is_span<std::span<E, N>> : std::true_type {};
template <class T>
struct is_vector : std::false_type {};
template <class E, class A>
struct is_vector<std::vector<E, A>> : std::true_type {};

// How an item type moves: a value, a text, or a sequence of elements.
enum class shape { none, value, text, sequence };

// What the interface knows of an item type T (cv-qualifiers removed). For a text, the
// direction matters: a char array written is a literal without its zero byte.
template <class T, bool reading>
struct item_traits {
    static constexpr shape kind = value_code<T>() != 0 ? shape::value : shape::none;
    static constexpr std::int64_t elements = 1;
};

template <bool reading>
struct item_traits<std::string_view, reading> {
    static constexpr shape kind = reading ? shape::none : shape::text;
    static constexpr std::int64_t elements = 1;
};
template <class A, bool reading>
struct item_traits<std::basic_string<char, std::char_traits<char>, A>, reading> {
    static constexpr shape kind = shape::text;
    static constexpr std::int64_t elements = 1;
};
template <std::size_t N, bool reading>
struct item_traits<char[N], reading> {
    static constexpr shape kind = shape::text;
    static constexpr std::int64_t elements = 1;
};
template <class E, std::size_t N, bool reading>
    requires std::is_same_v<std::remove_const_t<E>, char>
struct item_traits<std::span<E, N>, reading> {
    static constexpr shape kind = reading && std::is_const_v<E> ? shape::none : shape::text;
    static constexpr std::int64_t elements = 1;
};

// A sequence of elements of type E, N of them (-1: known only at run time).
template <class E, std::int64_t N, bool reading>
struct sequence_traits {
    using element = std::remove_cv_t<E>;
    using inner = item_traits<element, reading>;
    static constexpr bool usable = inner::kind != shape::none && !(reading && std::is_const_v<E>);
    static constexpr shape kind = usable ? shape::sequence : shape::none;
    static constexpr std::int64_t elements = N < 0 || inner::elements < 0 ? -1 : N * inner::elements;
};
template <class E, std::size_t N, bool reading>
    requires(!is_char_like<std::remove_cv_t<E>>)
struct item_traits<E[N], reading> : sequence_traits<E, static_cast<std::int64_t>(N), reading> {};
template <class E, std::size_t N, bool reading>
struct item_traits<std::array<E, N>, reading>
    : sequence_traits<E, static_cast<std::int64_t>(N), reading> {};
template <class E, std::size_t N, bool reading>
    requires(!std::is_same_v<std::remove_const_t<E>, char>)
struct item_traits<std::span<E, N>, reading>
    : sequence_traits<E, N == std::dynamic_extent ? -1 : static_cast<std::int64_t>(N), reading> {};
template <class E, class A, bool reading>
    requires(!std::is_same_v<E, bool>)
struct item_traits<std::vector<E, A>, reading> : sequence_traits<E, -1, reading> {};

// The value type at the bottom of an item: what its data edits meet.
template <class T, bool reading>
struct leaf {
    using type = T;
};
template <class E, std::size_t N, bool reading>
struct leaf<E[N], reading> {
    using type = std::conditional_t<is_char_like<std::remove_cv_t<E>>, E[N],
                                    typename leaf<std::remove_cv_t<E>, reading>::type>;
};
template <class E, std::size_t N, bool reading>
struct leaf<std::array<E, N>, reading> : leaf<std::remove_cv_t<E>, reading> {};
template <class E, std::size_t N, bool reading>
struct leaf<std::span<E, N>, reading> {
    using type = std::conditional_t<std::is_same_v<std::remove_const_t<E>, char>, std::span<E, N>,
                                    typename leaf<std::remove_cv_t<E>, reading>::type>;
};
template <class E, class A, bool reading>
struct leaf<std::vector<E, A>, reading> : leaf<E, reading> {};

template <class T, bool reading>
constexpr item_class leaf_class() {
    using L = typename leaf<T, reading>::type;
    if constexpr (item_traits<L, reading>::kind == shape::text) {
        return item_class::text;
    } else {
        return class_of(value_code<L>());
    }
}

// Elements of data edits an item takes: a complex takes two.
template <class T, bool reading>
constexpr std::int64_t edit_elements() {
    using L = typename leaf<T, reading>::type;
    constexpr std::int64_t n = item_traits<T, reading>::elements;
    constexpr bool complex =
        value_code<L>() == RECIO_TYPE_COMPLEX || value_code<L>() == RECIO_TYPE_DOUBLE_COMPLEX;
    return n < 0 ? -1 : complex ? 2 * n : n;
}

template <class T, bool reading>
constexpr void require_item() {
    static_assert(item_traits<T, reading>::kind != shape::none,
                  "recio: this type is no item (items are signed integers, float, double, "
                  "std::complex, bool, recio::logical, texts, and arrays, spans and vectors "
                  "of these; a read takes no const item)");
}

// The characters of a text item: where they are and how many.
struct text_view {
    char *data;
    std::size_t size;
};

inline char *nonnull(char *p) {
    static char none = ' ';
    return p != nullptr ? p : &none;
}

template <class T, bool reading>
text_view text_of(T &t) {
    using U = std::remove_const_t<T>;
    if constexpr (std::is_array_v<U>) {
        constexpr std::size_t n = std::extent_v<U>;
        return {const_cast<char *>(t), reading || n == 0 ? n : n - 1};
    } else {
        return {const_cast<char *>(t.data()), t.size()};
    }
}

// The item operations: an edited item with its type, one the compile-time check has
// found the layer takes right by its length alone, and a free-format item.
struct typed_fio {
    static std::int32_t move(const std::int32_t *type, const std::int32_t *count, void *address,
                             std::int32_t length) {
        return do_fio_typed(type, count, address, length);
    }
};
struct plain_fio {
    static std::int32_t move(const std::int32_t *, const std::int32_t *count, void *address,
                             std::int32_t length) {
        return do_fio(count, address, length);
    }
};
struct list_io {
    static std::int32_t move(const std::int32_t *type, const std::int32_t *count, void *address,
                             std::int32_t length) {
        return do_lio(type, count, address, length);
    }
};

constexpr std::int32_t bad_call = 117;

// True when Io hands a complex over as its two parts, as do_fio takes them.
template <class Io, class T>
inline constexpr bool split =
    std::is_same_v<Io, plain_fio> && (value_code<T>() == RECIO_TYPE_COMPLEX ||
                                      value_code<T>() == RECIO_TYPE_DOUBLE_COMPLEX);

template <bool reading, class Io, class T>
std::int32_t move_item(T &item) {
    constexpr auto move = &Io::move;
    using U = std::remove_const_t<T>;
    using traits = item_traits<U, reading>;
    if constexpr (traits::kind == shape::value) {
        static constexpr std::int32_t code = value_code<U>();
        static constexpr std::int32_t one = split<Io, U> ? 2 : 1;
        return move(&code, &one, const_cast<U *>(&item), static_cast<std::int32_t>(sizeof(U)) / one);
    } else if constexpr (traits::kind == shape::text) {
        static constexpr std::int32_t code = RECIO_TYPE_TEXT;
        static constexpr std::int32_t one = 1;
        const text_view t = text_of<T, reading>(item);
        // A length the layer refuses (117) for a text longer than it takes.
        if (t.size > static_cast<std::size_t>(INT32_MAX)) return move(&code, &one, nonnull(t.data), -1);
        return move(&code, &one, nonnull(t.data), static_cast<std::int32_t>(t.size));
    } else if constexpr (traits::kind == shape::sequence) {
        using E = typename traits::element;
        auto *first = const_cast<E *>(std::data(item));
        const std::size_t n = std::size(item);
        if constexpr (item_traits<E, reading>::kind == shape::value) {
            static constexpr std::int32_t code = value_code<E>();
            if (n == 0) return 0;
            constexpr std::size_t parts = split<Io, E> ? 2 : 1;
            if (n > static_cast<std::size_t>(INT32_MAX) / parts) {
                static constexpr std::int32_t one = 1;
                return move(&code, &one, first, -1);
            }
            const auto count = static_cast<std::int32_t>(n * parts);
            return move(&code, &count, first, static_cast<std::int32_t>(sizeof(E) / parts));
        } else {
            for (std::size_t i = 0; i < n; ++i)
                if (std::int32_t rc = move_item<reading, Io>(first[i])) return rc;
            return 0;
        }
    } else {
        return bad_call;  // no item: require_item has stopped the compilation
    }
}

// A zero-terminated copy of a run-time text, on the stack when short.
class terminated_text {
public:
    explicit terminated_text(std::string_view text) {
        if (text.size() < sizeof small_) {
            text.copy(small_, text.size());
            small_[text.size()] = '\0';
            text_ = small_;
        } else {
            large_.assign(text);
            text_ = large_.c_str();
        }
    }
    terminated_text(const terminated_text &) = delete;
    terminated_text &operator=(const terminated_text &) = delete;
    const char *c_str() const noexcept { return text_; }

private:
    char small_[256];
    std::string large_;
    const char *text_;
};

// The reasons of a compile-time format error. The error names the reason and the
// column (1 the first character of the text) as the arguments of format_error.
enum class format_reason {
    text_the_layer_refuses,
    literal_without_its_closing_delimiter,
    format_too_complicated,
    item_type_not_taken_by_its_data_edit,
    items_for_a_format_without_data_edits,
    zero_width_refused_on_input,
};

// Not constexpr: reaching a call of it stops the compilation, which then names it.
template <format_reason Reason, int Column>
void format_error() {}

inline constexpr int max_named_column = 160;

template <format_reason R, int... C>
consteval void fail_at(int column, std::integer_sequence<int, C...>) {
    if (column < 1 || column > max_named_column) format_error<R, 0>();
    (void)((column == C + 1 ? (format_error<R, C + 1>(), true) : false) || ...);
}

consteval void fail(format_reason r, int column) {
    using columns = std::make_integer_sequence<int, max_named_column>;
    switch (r) {
    case format_reason::text_the_layer_refuses:
        fail_at<format_reason::text_the_layer_refuses>(column, columns{});
        break;
    case format_reason::literal_without_its_closing_delimiter:
        fail_at<format_reason::literal_without_its_closing_delimiter>(column, columns{});
        break;
    case format_reason::format_too_complicated:
        fail_at<format_reason::format_too_complicated>(column, columns{});
        break;
    case format_reason::item_type_not_taken_by_its_data_edit:
        fail_at<format_reason::item_type_not_taken_by_its_data_edit>(column, columns{});
        break;
    case format_reason::items_for_a_format_without_data_edits:
        fail_at<format_reason::items_for_a_format_without_data_edits>(column, columns{});
        break;
    case format_reason::zero_width_refused_on_input:
        fail_at<format_reason::zero_width_refused_on_input>(column, columns{});
        break;
    }
}

// The elements of one item as the check sees them: count elements of one class; -1
// elements when the count is known only at run time.
struct item_run {
    item_class type;
    std::int64_t elements;
};

// Walks the operation list as the layer's walk does, each element on to the data edit
// that takes it, and checks the edit against the element's class. The walk stops at
// the first item of unknown count: the layer checks the rest. True when the layer must
// check: an item of unknown count, or G meeting what is no real (the layer alone takes
// it by its length as a real).
consteval bool check_walk(const syl *ops, const std::int32_t *columns, std::int32_t revloc,
                          const item_run *runs, std::size_t run_count, bool reading) {
    constexpr int depth = 2 * max_paren_depth + 4;
    std::int32_t cnt[depth]{};
    std::int32_t ret[depth]{};
    // Where each group level's previous pass ended: elements taken then, and its run.
    std::int64_t pass_end[depth]{};
    std::int64_t pass_run[depth]{};
    std::int32_t pc = 0, cp = 0, rp = 0;
    bool workdone = false;
    bool typed = false;
    std::int64_t taken = 0;                       // elements so far
    std::int64_t revert_taken = -1, revert_run = -1;  // at the previous reversion
    // The column of an operation: where the text of its repeat count ends, past which
    // its letter stands.
    auto column = [&](std::int32_t at) { return static_cast<int>(columns[at > 0 ? at - 1 : 0]) + 1; };
    for (std::size_t run = 0; run < run_count; ++run) {
        const item_run item = runs[run];
        if (item.elements < 0) return true;
        std::int64_t left = item.elements;
        while (left > 0) {
            const syl &op = ops[pc];
            switch (type_f(op.op)) {
            case syl_class::data_edit: {
                if (cnt[cp] <= 0) {
                    --cp;
                    ++pc;
                    continue;
                }
                if (!edit_accepts(op.op, item.type))
                    fail(format_reason::item_type_not_taken_by_its_data_edit, column(pc));
                if (reading && output_only(op.op))
                    fail(format_reason::zero_width_refused_on_input, column(pc));
                if (edit_for(op, item.type).op != op.op) typed = true;
                const std::int64_t k = left < cnt[cp] ? left : cnt[cp];
                cnt[cp] -= static_cast<std::int32_t>(k);
                left -= k;
                taken += k;
                workdone = true;
                continue;
            }
            case syl_class::other_edit:
                ++pc;
                continue;
            case syl_class::own_kind:
                break;
            }
            switch (op.op) {
            case syl_kind::repeat: {
                const syl_kind next = ops[pc + 1].op;
                if (type_f(next) == syl_class::data_edit || next == syl_kind::ret_mark) {
                    cnt[++cp] = op.p1;
                    pass_run[cp] = -1;
                }
                break;
            }
            case syl_kind::ret_mark:
                ret[++rp] = op.p1;
                break;
            case syl_kind::group_end: {
                // A group without data edits repeats nothing that matters here; a pass
                // that, as the one before it, lies in this item is the same as that one.
                bool idle = true;
                for (std::int32_t i = ret[rp]; i < pc && idle; ++i)
                    idle = type_f(ops[i].op) != syl_class::data_edit;
                if (idle) {
                    cnt[cp] = 1;
                } else if (pass_run[cp] == static_cast<std::int64_t>(run) && cnt[cp] > 2) {
                    const std::int64_t per_pass = taken - pass_end[cp];
                    if (per_pass > 0) {
                        std::int64_t passes = (left - 1) / per_pass;
                        if (passes > cnt[cp] - 2) passes = cnt[cp] - 2;
                        cnt[cp] -= static_cast<std::int32_t>(passes);
                        left -= passes * per_pass;
                        taken += passes * per_pass;
                    }
                }
                pass_end[cp] = taken;
                pass_run[cp] = static_cast<std::int64_t>(run);
                if (--cnt[cp] > 0) {
                    pc = ret[rp--];
                } else {
                    --cp;
                    --rp;
                }
                break;
            }
            case syl_kind::revert:
                cp = 0;
                rp = 0;
                pc = revloc;
                if (!workdone) fail(format_reason::items_for_a_format_without_data_edits, 1);
                workdone = false;
                // A whole cycle from the reversion point already met by this item: the
                // ones after it meet the same edits.
                if (revert_run == static_cast<std::int64_t>(run)) {
                    const std::int64_t per_cycle = taken - revert_taken;
                    const std::int64_t cycles = (left - 1) / per_cycle;
                    left -= cycles * per_cycle;
                    taken += cycles * per_cycle;
                }
                revert_taken = taken;
                revert_run = static_cast<std::int64_t>(run);
                continue;
            default:
                break;
            }
            ++pc;
        }
    }
    return typed;
}

// Parses text into ops (syl_max places) as the layer parses it, r the outcome, and
// checks the items against it.
template <bool reading, class... Items>
consteval bool check_format(const char *text, syl *ops, parse_result &r) {
    std::int32_t columns[syl_max]{};
    format_grammar::parser parser(text, std::span<syl, syl_max>(ops, syl_max), columns);
    r = parser.run();
    switch (r.outcome) {
    case parse_outcome::ok:
        break;
    case parse_outcome::bad_string:
        fail(format_reason::literal_without_its_closing_delimiter, parser.failure_column());
        return true;
    case parse_outcome::too_complicated:
        fail(format_reason::format_too_complicated, parser.failure_column());
        return true;
    case parse_outcome::bad_format:
        fail(format_reason::text_the_layer_refuses, parser.failure_column());
        return true;
    }
    // A type that is no item is the static_assert's to name.
    if constexpr (sizeof...(Items) > 0 &&
                  ((item_traits<std::remove_cvref_t<Items>, reading>::kind != shape::none) && ...)) {
        const item_run runs[] = {item_run{leaf_class<std::remove_cvref_t<Items>, reading>(),
                                          edit_elements<std::remove_cvref_t<Items>, reading>()}...};
        return check_walk(ops, columns, r.revloc, runs, sizeof...(Items), reading);
    }
    return sizeof...(Items) > 0;
}

}  // namespace detail

// A format text checked at compile time against the items that follow it. A read's
// items are references (format_string<T &...>), which makes the check the one of input.
template <class... Items>
class format_string {
public:
    template <std::size_t N>
    consteval format_string(const char (&text)[N]) : text_(text) {
        static_assert(N > 0);
        constexpr bool reading = sizeof...(Items) > 0 && (std::is_lvalue_reference_v<Items> && ...);
        if (text[N - 1] != '\0') detail::fail(detail::format_reason::text_the_layer_refuses, 1);
        syl ops[syl_max]{};
        parse_result r{};
        typed_ = detail::check_format<reading, Items...>(text, ops, r);
        compiled_ = r.outcome == parse_outcome::ok && compact_format(ops, r.count, program_.op);
        fingerprint_ = recio_text_fingerprint(text);
    }
    constexpr const char *text() const noexcept { return text_; }
    // The text's fingerprint, with which the layer tells the literal at its address.
    constexpr uint64_t fingerprint() const noexcept { return fingerprint_; }
    // The format compiled with the program, for the layer to take as it is; nullptr for
    // one with no compact form (more than 8 operations, or numbers too large for it),
    // whose text the layer compiles (once per thread while it stays among the latest few).
    constexpr const recio_compiled_format *program() const noexcept { return compiled_ ? &program_ : nullptr; }
    // True when the layer checks the items' types as they move (do_fio_typed): some
    // item's count is known only at run time, or G meets what is no real.
    constexpr bool typed() const noexcept { return typed_; }

private:
    const char *text_;
    bool typed_ = true;
    bool compiled_ = false;
    uint64_t fingerprint_ = 0;
    recio_compiled_format program_{};
};

namespace detail {

template <bool reading, class... T>
consteval bool require_items() {
    (require_item<std::remove_cvref_t<T>, reading>(), ...);
    if constexpr (reading)
        static_assert(!(std::is_const_v<std::remove_reference_t<T>> || ...),
                      "recio: a read stores into its items: none can be const");
    return true;
}

inline cilist unit_list(int unit, const char *format) {
    return cilist{1, static_cast<std::int32_t>(unit), 1, format, 0};
}

// The control list of an internal file; false when its sizes do not fit the layer.
inline bool internal_list(char *area, std::size_t size, std::size_t reclen, const char *format,
                          icilist &list) {
    if (reclen > static_cast<std::size_t>(INT32_MAX)) return false;
    const std::size_t records = reclen == 0 ? 0 : size / reclen;
    if (records > static_cast<std::size_t>(INT32_MAX)) return false;
    list = icilist{1, nonnull(area), 1, format, static_cast<std::int32_t>(reclen),
                   static_cast<std::int32_t>(records)};
    return true;
}

using start_unit = std::int32_t (*)(cilist *);
using start_internal = std::int32_t (*)(icilist *);
using end_fn = std::int32_t (*)();

// A statement: its start, its items, its end, which always runs once the start ran.
// Once a start or an item has failed, the statement's later items do nothing and its
// end returns the failure's code: the items need no check of their own.
template <bool reading, class Io, class List, class Start, class... T>
status statement(List &list, Start start, end_fn end, T &...items) {
    if (start(&list) == 0) ((void)move_item<reading, Io>(items), ...);
    return status(end());
}

// An edited statement under a format_string: its items by length alone where the check
// found that enough. start is the start under a literal: the layer knows the format by
// the text's address and fingerprint.
template <bool reading, class Format, class List, class... T>
status checked_statement(const Format &f, List &list, int32_t (*start)(List *, uint64_t), end_fn end,
                         T &...items) {
    auto literal_start = [start, fingerprint = f.fingerprint()](List *l) { return start(l, fingerprint); };
    if (f.typed()) return statement<reading, typed_fio>(list, literal_start, end, items...);
    return statement<reading, plain_fio>(list, literal_start, end, items...);
}

inline icilist read_area(std::string_view text, const char *format) {
    return icilist{1, nonnull(const_cast<char *>(text.data())), 1, format,
                   static_cast<std::int32_t>(text.size()), 1};
}

}  // namespace detail

// One statement each: start, every item, end.

template <class... T>
[[nodiscard]] status write(int unit, std::type_identity_t<format_string<T...>> f, const T &...items) {
    static_assert(detail::require_items<false, T...>());
    cilist l = detail::unit_list(unit, f.text());
    return detail::checked_statement<false>(f, l, &s_wsfe_literal, &e_wsfe, items...);
}
template <class... T>
[[nodiscard]] status write(int unit, runtime_format f, const T &...items) {
    static_assert(detail::require_items<false, T...>());
    const detail::terminated_text text(f.text);
    cilist l = detail::unit_list(unit, text.c_str());
    return detail::statement<false, detail::typed_fio>(l, &s_wsfe, &e_wsfe, items...);
}
template <class... T>
[[nodiscard]] status write(int unit, list_t, const T &...items) {
    static_assert(detail::require_items<false, T...>());
    cilist l = detail::unit_list(unit, nullptr);
    return detail::statement<false, detail::list_io>(l, &s_wsle, &e_wsle, items...);
}
template <class... T>
[[nodiscard]] status read(int unit, std::type_identity_t<format_string<T &...>> f, T &...items) {
    static_assert(detail::require_items<true, T...>());
    cilist l = detail::unit_list(unit, f.text());
    return detail::checked_statement<true>(f, l, &s_rsfe_literal, &e_rsfe, items...);
}
template <class... T>
[[nodiscard]] status read(int unit, runtime_format f, T &...items) {
    static_assert(detail::require_items<true, T...>());
    const detail::terminated_text text(f.text);
    cilist l = detail::unit_list(unit, text.c_str());
    return detail::statement<true, detail::typed_fio>(l, &s_rsfe, &e_rsfe, items...);
}
template <class... T>
[[nodiscard]] status read(int unit, list_t, T &...items) {
    static_assert(detail::require_items<true, T...>());
    cilist l = detail::unit_list(unit, nullptr);
    return detail::statement<true, detail::list_io>(l, &s_rsle, &e_rsle, items...);
}

// Internal files: a write fills the area's records (blank-padded); a read takes records
// from an internal_file or from a std::string_view, which is one record.

template <class... T>
[[nodiscard]] status write(internal_file file, std::type_identity_t<format_string<T...>> f,
                           const T &...items) {
    static_assert(detail::require_items<false, T...>());
    icilist l;
    if (!detail::internal_list(file.area.data(), file.area.size(), file.reclen, f.text(), l))
        return status(detail::bad_call);
    return detail::checked_statement<false>(f, l, &s_wsfi_literal, &e_wsfi, items...);
}
template <class... T>
[[nodiscard]] status write(internal_file file, runtime_format f, const T &...items) {
    static_assert(detail::require_items<false, T...>());
    const detail::terminated_text text(f.text);
    icilist l;
    if (!detail::internal_list(file.area.data(), file.area.size(), file.reclen, text.c_str(), l))
        return status(detail::bad_call);
    return detail::statement<false, detail::typed_fio>(l, &s_wsfi, &e_wsfi, items...);
}
template <class... T>
[[nodiscard]] status write(internal_file file, list_t, const T &...items) {
    static_assert(detail::require_items<false, T...>());
    icilist l;
    if (!detail::internal_list(file.area.data(), file.area.size(), file.reclen, nullptr, l))
        return status(detail::bad_call);
    return detail::statement<false, detail::list_io>(l, &s_wsli, &e_wsli, items...);
}
template <class... T>
[[nodiscard]] status read(internal_file file, std::type_identity_t<format_string<T &...>> f,
                          T &...items) {
    static_assert(detail::require_items<true, T...>());
    icilist l;
    if (!detail::internal_list(file.area.data(), file.area.size(), file.reclen, f.text(), l))
        return status(detail::bad_call);
    return detail::checked_statement<true>(f, l, &s_rsfi_literal, &e_rsfi, items...);
}
template <class... T>
[[nodiscard]] status read(internal_file file, runtime_format f, T &...items) {
    static_assert(detail::require_items<true, T...>());
    const detail::terminated_text text(f.text);
    icilist l;
    if (!detail::internal_list(file.area.data(), file.area.size(), file.reclen, text.c_str(), l))
        return status(detail::bad_call);
    return detail::statement<true, detail::typed_fio>(l, &s_rsfi, &e_rsfi, items...);
}
template <class... T>
[[nodiscard]] status read(internal_file file, list_t, T &...items) {
    static_assert(detail::require_items<true, T...>());
    icilist l;
    if (!detail::internal_list(file.area.data(), file.area.size(), file.reclen, nullptr, l))
        return status(detail::bad_call);
    return detail::statement<true, detail::list_io>(l, &s_rsli, &e_rsli, items...);
}
template <class... T>
[[nodiscard]] status read(std::string_view record, std::type_identity_t<format_string<T &...>> f,
                          T &...items) {
    static_assert(detail::require_items<true, T...>());
    if (record.size() > static_cast<std::size_t>(INT32_MAX)) return status(detail::bad_call);
    icilist l = detail::read_area(record, f.text());
    return detail::checked_statement<true>(f, l, &s_rsfi_literal, &e_rsfi, items...);
}
template <class... T>
[[nodiscard]] status read(std::string_view record, runtime_format f, T &...items) {
    static_assert(detail::require_items<true, T...>());
    if (record.size() > static_cast<std::size_t>(INT32_MAX)) return status(detail::bad_call);
    const detail::terminated_text text(f.text);
    icilist l = detail::read_area(record, text.c_str());
    return detail::statement<true, detail::typed_fio>(l, &s_rsfi, &e_rsfi, items...);
}
template <class... T>
[[nodiscard]] status read(std::string_view record, list_t, T &...items) {
    static_assert(detail::require_items<true, T...>());
    if (record.size() > static_cast<std::size_t>(INT32_MAX)) return status(detail::bad_call);
    icilist l = detail::read_area(record, nullptr);
    return detail::statement<true, detail::list_io>(l, &s_rsli, &e_rsli, items...);
}

// A format held in a variable (a pointer to a zero-terminated text, a std::string or a
// std::string_view) is a runtime_format: the layer checks it.
namespace detail {
template <class F>
inline constexpr bool format_variable =
    std::is_same_v<F, const char *> || std::is_same_v<F, char *> ||
    std::is_same_v<F, std::string> || std::is_same_v<F, std::string_view>;
}  // namespace detail

template <class F, class... T>
    requires detail::format_variable<F>
[[nodiscard]] status write(int unit, const F &format, const T &...items) {
    return write(unit, runtime_format{format}, items...);
}
template <class F, class... T>
    requires detail::format_variable<F>
[[nodiscard]] status read(int unit, const F &format, T &...items) {
    return read(unit, runtime_format{format}, items...);
}
template <class F, class... T>
    requires detail::format_variable<F>
[[nodiscard]] status write(internal_file file, const F &format, const T &...items) {
    return write(file, runtime_format{format}, items...);
}
template <class F, class... T>
    requires detail::format_variable<F>
[[nodiscard]] status read(internal_file file, const F &format, T &...items) {
    return read(file, runtime_format{format}, items...);
}
template <class F, class... T>
    requires detail::format_variable<F>
[[nodiscard]] status read(std::string_view record, const F &format, T &...items) {
    return read(record, runtime_format{format}, items...);
}

// Namelist groups: named variables written and read as one statement (s_wsne, s_rsne,
// s_wsni, s_rsni of recio.h).
//
//     int steps = 10; std::array<double, 3> limits{}; std::string title(8, ' ');
//     const recio::namelist settings{"settings", recio::var("steps", steps),
//                                    recio::var("limits", limits, 0), recio::var("title", title)};
//     recio::status s = recio::read(5, settings);
//
// A variable is a value of an item type (signed integers, float, double, std::complex,
// bool, recio::logical), a text (std::string by its size, std::span<char>, char[N] as
// N-1 characters, its last kept for the zero byte), or an array of values of rank 1
// (std::array, a built-in array, std::span), whose lower bound is 1 unless given as
// var's third argument. var keeps the name's pointer and the variable's address and
// size as they are when it is called: the name and the variable must outlive the group,
// and a std::string must not change its size. Any other type is a compile error.
struct nlvar {
    const char *name;
    void *address;
    std::int32_t type;
    std::int32_t length;
    std::int32_t rank;
    std::int32_t lower;
    std::int32_t extent;
};

namespace detail {

// True for a text variable.
template <class T>
inline constexpr bool is_nl_text =
    std::is_same_v<T, std::string> || std::is_same_v<T, std::span<char>> ||
    (std::is_array_v<T> && std::rank_v<T> == 1 && std::is_same_v<std::remove_extent_t<T>, char>);

template <class T>
struct nl_array_element {
    using type = void;
};
template <class E, std::size_t N>
struct nl_array_element<E[N]> {
    using type = E;
};
template <class E, std::size_t N>
struct nl_array_element<std::array<E, N>> {
    using type = E;
};
template <class E, std::size_t N>
struct nl_array_element<std::span<E, N>> {
    using type = E;
};

template <class T>
inline constexpr bool is_nl_array =
    !is_nl_text<T> && value_code<std::remove_cv_t<typename nl_array_element<T>::type>>() != 0;

inline std::int32_t nl_count(std::size_t n) {
    return n > static_cast<std::size_t>(INT32_MAX) ? -1 : static_cast<std::int32_t>(n);  // -1: 117
}

}  // namespace detail

namespace detail {
template <class T>
nlvar make_nlvar(const char *name, T &variable) {
    using U = std::remove_cv_t<T>;
    static_assert(!std::is_const_v<T>, "recio: a namelist variable is read into: it cannot be const");
    static_assert(detail::value_code<U>() != 0 || detail::is_nl_text<U> || detail::is_nl_array<U>,
                  "recio: this type is no namelist variable (variables are signed integers, "
                  "float, double, std::complex, bool, recio::logical, std::string, "
                  "std::span<char>, char arrays, and std::array, built-in arrays and spans "
                  "of the values)");
    if constexpr (std::is_const_v<T>) {
        return {};
    } else if constexpr (detail::value_code<U>() != 0) {
        return {name, &variable, detail::value_code<U>(), static_cast<std::int32_t>(sizeof(U)), 0, 1, 1};
    } else if constexpr (detail::is_nl_text<U>) {
        const std::size_t n = std::is_array_v<U> ? std::extent_v<U> - 1 : std::size(variable);
        return {name, detail::nonnull(std::data(variable)), RECIO_TYPE_TEXT, detail::nl_count(n), 0, 1, 1};
    } else if constexpr (detail::is_nl_array<U>) {
        using E = std::remove_cv_t<typename detail::nl_array_element<U>::type>;
        static_assert(!std::is_const_v<typename detail::nl_array_element<U>::type>,
                      "recio: a namelist variable is read into: it cannot be const");
        void *first = std::size(variable) == 0 ? static_cast<void *>(detail::nonnull(nullptr))
                                               : static_cast<void *>(std::data(variable));
        return {name, first, detail::value_code<E>(), static_cast<std::int32_t>(sizeof(E)), 1, 1,
                detail::nl_count(std::size(variable))};
    } else {
        return {};
    }
}
template <class T>
nlvar make_nlvar(const char *name, T &variable, std::int32_t lower) {
    static_assert(detail::is_nl_array<std::remove_cv_t<T>>,
                  "recio: only an array variable takes a lower bound");
    nlvar v = make_nlvar(name, variable);
    v.lower = lower;
    return v;
}
}  // namespace detail

template <class T>
[[nodiscard]] nlvar var(const char *name, T &variable) {
    return detail::make_nlvar(name, variable);
}
// An array whose first element has subscript lower.
template <class T>
[[nodiscard]] nlvar var(const char *name, T &variable, std::int32_t lower) {
    return detail::make_nlvar(name, variable, lower);
}
// A span names its elements: it may be a temporary.
template <class E, std::size_t N>
[[nodiscard]] nlvar var(const char *name, std::span<E, N> variable) {
    return detail::make_nlvar(name, variable);
}
template <class E, std::size_t N>
[[nodiscard]] nlvar var(const char *name, std::span<E, N> variable, std::int32_t lower) {
    return detail::make_nlvar(name, variable, lower);
}

// A group: its name (zero-terminated, kept as a pointer) and its N variables.
template <std::size_t N>
class namelist {
public:
    template <class... V>
        requires(sizeof...(V) == N && (std::is_same_v<V, nlvar> && ...))
    constexpr namelist(const char *name, V... vars) noexcept : name_(name), vars_{vars...} {}
    constexpr const char *name() const noexcept { return name_; }
    constexpr std::span<const nlvar, N> vars() const noexcept { return vars_; }

private:
    const char *name_;
    std::array<nlvar, N> vars_;
};
template <class... V>
namelist(const char *, V...) -> namelist<sizeof...(V)>;

namespace detail {

// The group as recio.h takes it, its bounds pointing into the namelist's variables.
template <std::size_t N, class Call, class List>
status namelist_statement(const namelist<N> &group, Call call, List &list) {
    std::array<recio_nlvar, N == 0 ? 1 : N> vars{};
    for (std::size_t i = 0; i < N; ++i) {
        const nlvar &v = group.vars()[i];
        vars[i] = recio_nlvar{v.name, v.address, v.type, v.length, v.rank,
                              v.rank > 0 ? &v.lower : nullptr, v.rank > 0 ? &v.extent : nullptr};
    }
    const recio_namelist g{group.name(), vars.data(), static_cast<std::int32_t>(N)};
    return status(call(&list, &g));
}

}  // namespace detail

template <std::size_t N>
[[nodiscard]] status write(int unit, const namelist<N> &group) {
    cilist l = detail::unit_list(unit, nullptr);
    return detail::namelist_statement(group, &s_wsne, l);
}
template <std::size_t N>
[[nodiscard]] status read(int unit, const namelist<N> &group) {
    cilist l = detail::unit_list(unit, nullptr);
    return detail::namelist_statement(group, &s_rsne, l);
}
template <std::size_t N>
[[nodiscard]] status write(internal_file file, const namelist<N> &group) {
    icilist l;
    if (!detail::internal_list(file.area.data(), file.area.size(), file.reclen, nullptr, l))
        return status(detail::bad_call);
    return detail::namelist_statement(group, &s_wsni, l);
}
template <std::size_t N>
[[nodiscard]] status read(internal_file file, const namelist<N> &group) {
    icilist l;
    if (!detail::internal_list(file.area.data(), file.area.size(), file.reclen, nullptr, l))
        return status(detail::bad_call);
    return detail::namelist_statement(group, &s_rsni, l);
}
// A group read from one record.
template <std::size_t N>
[[nodiscard]] status read(std::string_view record, const namelist<N> &group) {
    if (record.size() > static_cast<std::size_t>(INT32_MAX)) return status(detail::bad_call);
    icilist l = detail::read_area(record, nullptr);
    return detail::namelist_statement(group, &s_rsni, l);
}

// Connections.
struct open_options {
    int unit = 0;
    std::string_view file = {};          // empty: the default name of the unit
    std::string_view status = "unknown"; // new, old, replace, scratch, unknown
    std::string_view access = "sequential";
    std::string_view form = {};          // empty: formatted for sequential, unformatted for direct
    int recl = 0;                        // direct: the record length; sequential: the longest record (0: the default)
    std::string_view blank = "null";
    // The connection of the newer standard; an empty text is the layer's default.
    int *newunit = nullptr;              // not null: the layer chooses a free unit (a negative number) and stores it
    std::string_view position = {};      // asis, rewind, append
    std::string_view action = {};        // read, write, readwrite
    std::string_view decimal = {};       // point, comma
    std::string_view round = {};         // up, down, zero, nearest, compatible, processor_defined
    std::string_view sign = {};          // plus, suppress, processor_defined
    std::string_view pad = {};           // yes, no
    std::string_view delim = {};         // apostrophe, quote, none
    std::string_view convert = {};       // unformatted: native, little_endian, big_endian, swap
    int marker = 0;                      // unformatted sequential: bytes of a record marker, 4 (0 means 4) or 8
    std::int64_t subrecord = 0;          // unformatted sequential: the longest subrecord written (0: the default)
};

namespace detail {
// A keyword of a control list, zero-terminated; one too long to be any keyword stays
// one that is none.
class keyword {
public:
    explicit keyword(std::string_view text) noexcept {
        const std::size_t n = text.size() < sizeof text_ ? text.size() : sizeof text_ - 1;
        text.copy(text_, n);
        text_[n] = '\0';
        if (text.size() >= sizeof text_) text_[0] = '?';
    }
    const char *c_str() const noexcept { return text_; }

private:
    char text_[24];
};
}  // namespace detail

namespace detail {
// A keyword given to OPEN, or NULL for an empty text (the layer's default).
inline const char *keyword_or_null(const keyword &k, std::string_view text) noexcept {
    return text.empty() ? nullptr : k.c_str();
}
}  // namespace detail

[[nodiscard]] inline status open(const open_options &o) {
    if (o.file.size() > static_cast<std::size_t>(INT32_MAX)) return status(detail::bad_call);
    const detail::keyword stat(o.status), access(o.access), form(o.form), blank(o.blank),
        position(o.position), action(o.action), decimal(o.decimal), round(o.round), sign(o.sign),
        pad(o.pad), delim(o.delim), convert(o.convert);
    using detail::keyword_or_null;
    std::int32_t chosen = 0;
    recio_open l{};
    l.size = static_cast<std::int32_t>(sizeof l);
    l.err = 1;
    l.unit = static_cast<std::int32_t>(o.unit);
    l.newunit = o.newunit != nullptr ? &chosen : nullptr;
    l.file = o.file.empty() ? nullptr : o.file.data();
    l.filelen = static_cast<std::int32_t>(o.file.size());
    l.status = keyword_or_null(stat, o.status);
    l.access = keyword_or_null(access, o.access);
    l.form = keyword_or_null(form, o.form);
    l.recl = static_cast<std::int32_t>(o.recl);
    l.blank = keyword_or_null(blank, o.blank);
    l.position = keyword_or_null(position, o.position);
    l.action = keyword_or_null(action, o.action);
    l.decimal = keyword_or_null(decimal, o.decimal);
    l.round = keyword_or_null(round, o.round);
    l.sign = keyword_or_null(sign, o.sign);
    l.pad = keyword_or_null(pad, o.pad);
    l.delim = keyword_or_null(delim, o.delim);
    l.convert = keyword_or_null(convert, o.convert);
    l.marker = static_cast<std::int32_t>(o.marker);
    l.subrecord = o.subrecord;
    const status result(recio_open_unit(&l));
    if (result.ok() && o.newunit != nullptr) *o.newunit = static_cast<int>(chosen);
    return result;
}
[[nodiscard]] inline status close(int unit, std::string_view status = "keep") {
    const detail::keyword stat(status);
    cllist l{1, static_cast<std::int32_t>(unit), stat.c_str()};
    return recio::status(f_clos(&l));
}
[[nodiscard]] inline status rewind(int unit) {
    alist l{1, static_cast<std::int32_t>(unit)};
    return status(f_rew(&l));
}
[[nodiscard]] inline status backspace(int unit) {
    alist l{1, static_cast<std::int32_t>(unit)};
    return status(f_back(&l));
}
[[nodiscard]] inline status endfile(int unit) {
    alist l{1, static_cast<std::int32_t>(unit)};
    return status(f_end(&l));
}

// Owns a connection: closes it (keep) when destroyed unless released.
class unit_file {
public:
    unit_file() noexcept = default;
    // Opens o; result holds what OPEN returned. The unit_file owns the unit when it is ok.
    static unit_file open(const open_options &o, status &result) {
        result = recio::open(o);
        return result.ok() ? unit_file(o.newunit != nullptr ? *o.newunit : o.unit) : unit_file();
    }
    unit_file(unit_file &&other) noexcept : unit_(other.release()) {}
    unit_file &operator=(unit_file &&other) noexcept {
        if (this != &other) {
            reset();
            unit_ = other.release();
        }
        return *this;
    }
    unit_file(const unit_file &) = delete;
    unit_file &operator=(const unit_file &) = delete;
    ~unit_file() { reset(); }

    int number() const noexcept { return unit_; }
    bool is_open() const noexcept { return unit_ != -1; }  // a chosen unit is negative, never -1
    // Gives the unit up without closing it; its number, or -1.
    int release() noexcept {
        const int n = unit_;
        unit_ = -1;
        return n;
    }

private:
    explicit unit_file(int unit) noexcept : unit_(unit) {}
    void reset() noexcept {
        if (unit_ != -1) (void)recio::close(unit_, "keep");
        unit_ = -1;
    }
    int unit_ = -1;
};

}  // namespace recio

#endif  // RECIO_HPP
