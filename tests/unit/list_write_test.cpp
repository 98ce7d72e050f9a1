// Free-format output written to units in process.
#include <cstring>
#include <string>

#include "recio.h"
#include "state.h"
#include "temp_dir.h"

namespace {

using recio_test::TempDirTest;

class ListWriteTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        f_init();
    }
    void TearDown() override {
        f_exit_units();
        TempDirTest::TearDown();
    }
    static void f_exit_units() {
        for (int32_t i = 0; i < 100; ++i) {
            if (i == 0 || i == 5 || i == 6) continue;
            cllist c{1, i, nullptr};
            f_clos(&c);
        }
    }
};

TEST_F(ListWriteTest, ImplicitConnectionWritesDefaultFile) {
    static cilist list{0, 21, 0, nullptr, 0};
    static const int32_t integer = RECIO_TYPE_INTEGER, text = RECIO_TYPE_TEXT, one = 1;
    int32_t k = 5;
    char label[] = "Kontrolle: Sie haben k=";
    char tail[] = " eingegeben.";
    s_wsle(&list);
    do_lio(&text, &one, label, static_cast<int32_t>(std::strlen(label)));
    do_lio(&integer, &one, &k, 4);
    do_lio(&text, &one, tail, static_cast<int32_t>(std::strlen(tail)));
    e_wsle();
    cllist c{0, 21, nullptr};
    f_clos(&c);
    EXPECT_EQ(read_file("vokt.21"), " Kontrolle: Sie haben k= 5 eingegeben.\n");
}

}  // namespace
