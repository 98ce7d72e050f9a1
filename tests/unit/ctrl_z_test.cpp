// Ctrl-Z (0x1A) in text input. Files are read byte for byte on every host, so it is an
// ordinary byte there. Standard input is the C runtime's text stream: on Windows that
// stream ends the input at a Ctrl-Z, as the console does; on POSIX it is a byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "channels/channel.h"
#include "host/host.h"
#include "layer_fixture.h"

namespace {

using CtrlZTest = recio_test::LayerTest;

// The records of a channel up to its end, each with "|" when a line end ended it.
std::vector<std::string> records_of(recio::channel &ch) {
    std::vector<std::string> records;
    recio::read_areas areas;
    recio::record_view record;
    while (recio::read_record(ch, areas, record) == 0)
        records.push_back(std::string(record.data, record.length) + (record.terminated ? "|" : ""));
    recio::release_read_areas(areas);
    return records;
}

const std::string input = "a\x1A" "b\r\nc\n\x1A";

TEST_F(CtrlZTest, IsAnOrdinaryByteInAFile) {
    write_file("in.txt", input);
    recio::channel ch;
    int fd = recio::host::open_file("in.txt", recio::host::open_mode::read_only);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(recio::connect_file(ch, fd), 0);
    EXPECT_EQ(records_of(ch), (std::vector<std::string>{"a\x1A" "b|", "c|", "\x1A"}));
    EXPECT_EQ(recio::close_channel(ch), 0);
}

// The console channel reads a C text stream as standard input is read: opened "r".
TEST_F(CtrlZTest, EndsStandardInputOnWindowsOnly) {
    write_file("in.txt", input);
    std::FILE *stream = std::fopen("in.txt", "r");
    ASSERT_NE(stream, nullptr);
    recio::channel ch;
    recio::connect_console(ch, stream);
#if defined(_WIN32)
    EXPECT_EQ(records_of(ch), std::vector<std::string>{"a"});
#else
    EXPECT_EQ(records_of(ch), (std::vector<std::string>{"a\x1A" "b|", "c|", "\x1A"}));
#endif
    EXPECT_EQ(recio::close_channel(ch), 0);
    std::fclose(stream);
}

}  // namespace
