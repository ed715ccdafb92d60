// Catches a read of a pipe that should never have been read, without hanging the test on it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// While it lives, whoever opens the pipe at `path` to read it is handed a few bytes and the end of
// the pipe at once, so that a reader the program should never have started ends instead of hanging
// the test; seen() tells whether one read them. A program that opens the pipe without waiting,
// finds it is no file and closes it unread is not counted.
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
                // Only a pipe: a file may stand at the name until a pipe is put there.
                struct stat st;
                if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
                    ::close(fd);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                // Read when the bytes leave the pipe; a reader that closes it first drops them.
                if (::write(fd, "read", 4) == 4) {
                    for (int waited = 0; waited < 500 && !m_stop.load(); ++waited) {
                        int left = 0;
                        if (::ioctl(fd, FIONREAD, &left) == 0 && left == 0) {
                            m_seen.store(true);
                            break;
                        }
                        pollfd gone{fd, 0, 0};
                        if (::poll(&gone, 1, 10) > 0 && (gone.revents & POLLERR)) break;
                    }
                }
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
