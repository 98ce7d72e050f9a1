// The C example in C++ (C++17 or later), with a main of its own: it runs the start-up
// sequence itself and so links recio::recio alone.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "recio.h"

namespace {

// The item calls take the count and the type by address, so these need to be objects rather than
// literals.
const int32_t one = 1;
const int32_t integer_type = RECIO_TYPE_INTEGER;
const int32_t double_type = RECIO_TYPE_DOUBLE;
const int32_t text_type = RECIO_TYPE_TEXT;

// Writes one free-format record to standard output (unit 6): a label and a text.
void show(std::string label, std::string value) {
    cilist out{0, 6, 0, nullptr, 0};
    s_wsle(&out);
    // label and value are the function's own copies; data() on a non-const string gives a writable
    // pointer, so no const has to be cast away as in the C example.
    do_lio(&text_type, &one, label.data(), static_cast<int32_t>(label.size()));
    do_lio(&text_type, &one, value.data(), static_cast<int32_t>(value.size()));
    e_wsle();
}

}  // namespace

int main(int argc, char **argv) {
    // This start-up has to come before the first statement on a unit. Registering f_exit with
    // atexit makes it run when main returns as well as on a call to exit.
    f_setarg(argc, argv);
    f_setsig();
    f_init();
    std::atexit(f_exit);

    const std::string name = "records_cpp.txt";
    olist open_list{0, 10, name.c_str(), static_cast<int32_t>(name.size()), "replace",
                    nullptr, nullptr, 0, nullptr};
    f_open(&open_list);

    int32_t count = 42;
    double width = 2.5;
    cilist list_write{0, 10, 0, nullptr, 0};
    s_wsle(&list_write);
    do_lio(&integer_type, &one, &count, sizeof count);
    do_lio(&double_type, &one, &width, sizeof width);
    e_wsle();

    cilist edited_write{0, 10, 0, "('count=',I4,2X,'width=',F6.2)", 0};
    s_wsfe(&edited_write);
    do_fio(&one, &count, sizeof count);
    do_fio(&one, &width, sizeof width);
    e_wsfe();

    alist rewind_list{0, 10};
    // The writes leave the unit after its second record; without the rewind the reads would not
    // start at the first.
    f_rew(&rewind_list);

    int32_t count_read = 0;
    double width_read = 0;
    cilist list_read{0, 10, 0, nullptr, 0};
    s_rsle(&list_read);
    do_lio(&integer_type, &one, &count_read, sizeof count_read);
    do_lio(&double_type, &one, &width_read, sizeof width_read);
    e_rsle();

    // The edited record fills this exactly: 'count=' 6, I4 4, 2X 2, 'width=' 6 and F6.2 6 make 24
    // characters, "count=  42  width=  2.50".
    char line[24];
    cilist edited_read{0, 10, 0, "(A)", 0};
    s_rsfe(&edited_read);
    do_fio(&one, line, sizeof line);
    e_rsfe();

    int32_t extra = 0;
    cilist past_end{1, 10, 1, nullptr, 0};
    int32_t rc = s_rsle(&past_end);
    // Both records are used up, so the read meets the end of the file. Each further call is made
    // only while rc is 0, because a nonzero code has already ended the statement.
    if (rc == 0) rc = do_lio(&integer_type, &one, &extra, sizeof extra);
    if (rc == 0) rc = e_rsle();

    cllist close_list{0, 10, "delete"};
    f_clos(&close_list);

    show("count:", std::to_string(count_read));
    show("edited:", std::string(line, sizeof line));
    show("third read:", recio_message(rc));
    // Comparing doubles with == works here because 2.5 is exact in binary and its decimal text
    // reads back to the same value.
    return count_read == count && width_read == width && rc == -1 ? 0 : 1;
}
