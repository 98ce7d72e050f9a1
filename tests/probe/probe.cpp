// A program for the console tests: performs the script given by its arguments, one
// command per argument, words separated by blanks. "-" stands for an absent name or
// status. Commands:
//   open UNIT NAME STATUS   write UNIT WORDS...   rewind UNIT   backspace UNIT   close UNIT [STATUS]
//   pause [MESSAGE]   stop [MESSAGE]   fatal CODE CONTEXT   say WORDS...   wait   rest
//   raise INT|TERM|FPE|ABRT
#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "statement/errors.h"
#include "recio.h"
#include "statement/statement.h"

namespace {

std::vector<std::string> words_of(const char *command) {
    std::istringstream in(command);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Words from index first on, joined by blanks.
std::string rest_of(const std::vector<std::string> &words, std::size_t first) {
    std::string text;
    for (std::size_t i = first; i < words.size(); ++i) text += (i > first ? " " : "") + words[i];
    return text;
}

const char *text_or_none(const std::string &word) { return word == "-" ? nullptr : word.c_str(); }

int32_t length_of(const std::string &text) { return static_cast<int32_t>(text.size()); }

void perform(const std::vector<std::string> &w) {
    const std::string &op = w[0];
    auto unit = [&] { return static_cast<int32_t>(std::stol(w.at(1))); };
    if (op == "open") {
        olist list{0, unit(), text_or_none(w.at(2)), length_of(w.at(2)), text_or_none(w.at(3)),
                   nullptr, nullptr, 0, nullptr};
        f_open(&list);
    } else if (op == "write") {
        static cilist list;
        list = {0, unit(), 0, nullptr, 0};
        static const int32_t text_type = RECIO_TYPE_TEXT, one = 1;
        std::string text = rest_of(w, 2);
        s_wsle(&list);
        do_lio(&text_type, &one, text.data(), length_of(text));
        e_wsle();
    } else if (op == "rewind") {
        alist list{0, unit()};
        f_rew(&list);
    } else if (op == "backspace") {
        alist list{0, unit()};
        f_back(&list);
    } else if (op == "close") {
        cllist list{0, unit(), w.size() > 2 ? w[2].c_str() : nullptr};
        f_clos(&list);
    } else if (op == "pause") {
        std::string message = rest_of(w, 1);
        s_paus(message.data(), length_of(message));
    } else if (op == "stop") {
        std::string message = rest_of(w, 1);
        s_stop(message.data(), length_of(message));
    } else if (op == "fatal") {
        recio::f__fatal(recio::this_thread_statement(), static_cast<int32_t>(std::stol(w.at(1))), w.at(2).c_str());
    } else if (op == "say") {
        std::fprintf(stderr, "%s\n", rest_of(w, 1).c_str());
    } else if (op == "print") {
        std::printf("%s\n", rest_of(w, 1).c_str());
    } else if (op == "wait") {
#if defined(_WIN32)
        for (;;) Sleep(1000);
#else
        for (;;) ::pause();
#endif
    } else if (op == "raise") {
        const std::string &name = w.at(1);
        std::raise(name == "INT" ? SIGINT : name == "TERM" ? SIGTERM : name == "FPE" ? SIGFPE : SIGABRT);
    } else if (op == "rest") {
        for (int c; (c = std::getchar()) != EOF;) std::putchar(c);
    } else {
        std::fprintf(stderr, "probe: unknown command %s\n", op.c_str());
        std::exit(2);
    }
}

}  // namespace

extern "C" void recio_main_program(void) {
    for (int i = 1; i < recio::f__xargc; ++i) {
        std::vector<std::string> words = words_of(recio::f__xargv[i]);
        if (!words.empty()) perform(words);
    }
}
