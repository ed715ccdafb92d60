// Catches a read of a pipe that should never have been read, without hanging the test on it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

// While it lives, whoever opens the pipe at `path` to read it is handed a few bytes and the end of
// the pipe at once, so that a reader the program should never have started ends instead of hanging
// the test; seen() tells whether there was one.
class cPipeReaderWatch {
public:
    explicit cPipeReaderWatch(const QString& path) : m_path(QFile::encodeName(path)) {
        m_thread = std::thread([this] {
            // A reader gone before the bytes reach it fails the write (EPIPE) instead of ending
            // the test program.
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
            while (!m_stop.load()) {
                // Opening the writing end without waiting succeeds only while a reader has it open.
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd < 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    continue;
                }
                m_seen.store(true);
                (void)!::write(fd, "read", 4);
                ::close(fd);
            }
        });
    }
    ~cPipeReaderWatch() {
        m_stop.store(true);
        m_thread.join();
    }
    cPipeReaderWatch(const cPipeReaderWatch&) = delete;
    cPipeReaderWatch& operator=(const cPipeReaderWatch&) = delete;

    bool seen() const { return m_seen.load(); }

private:
    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_seen{false};
    std::thread m_thread;
};
