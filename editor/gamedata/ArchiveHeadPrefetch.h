// The first bytes of many archive members read ahead on worker threads while the caller goes on
// with other work: a precache asks for the heads of thousands of images (their sizes) one at a
// time, each inflated from its start. A head is read once, by a worker or, when the caller asks
// before any worker took it, by the caller itself. A JPEG's head reaches as far as its frame
// header needs (K_ReadImageHead, the rule the image reader follows), so that the caller's longer
// asks are answered too. Workers read through the format's quiet reader: a member it refuses is
// left to the caller's own read, which tells why where it always did.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "gamedata/PluginInterface.h"

class cArchiveHeadPrefetch {
public:
    struct Member {
        ArchiveHandle* archive = nullptr;
        kpLoadArchiveFileHeadQuietFn read = nullptr;
        QByteArray name;   // as the archive lists it
        QByteArray key;    // as the caller's look-ups are keyed
        bool jpeg = false; // read on as far as its frame header lies
    };

    // Starts reading the first headBytes bytes of each member, in order, on threads workers.
    // The archives must stay loaded until the prefetch is stopped or destroyed. Members of one
    // archive and folder that lie together in the order form a group: when the caller reads one
    // itself (asked before a worker took it), the workers turn to the members after it in its group
    // first, as the caller's asks go folder by folder.
    cArchiveHeadPrefetch(std::vector<Member> members, uint32_t headBytes, int threads);
    ~cArchiveHeadPrefetch();
    cArchiveHeadPrefetch(const cArchiveHeadPrefetch&) = delete;
    cArchiveHeadPrefetch& operator=(const cArchiveHeadPrefetch&) = delete;

    // The first maxBytes bytes of the member keyed key in archive (all of a shorter one) in a new
    // Sys_Alloc block with a zero after them, when read ahead (as often as asked): waits while a
    // worker is reading it. False when the caller is to read it itself: not among the members, asked
    // before a worker took it, refused, or asked for more than was read. A JPEG's head grown past
    // headBytes keeps only its first headBytes once all of it was given: the image is sized.
    // One caller thread only.
    bool take(const ArchiveHandle* archive, const QByteArray& key, uint32_t maxBytes, void** data,
              uint32_t* size);
    // How many heads workers have read so far (refused ones too).
    int readCount() const { return m_readCount.load(); }

private:
    enum State : int { kWaiting, kReading, kRead, kRefused, kTaken };
    struct Entry {
        std::atomic<int> state{kWaiting};
        void* block = nullptr;
        int32_t length = 0;
        uint32_t asked = 0; // a length below it is the whole member
    };
    void work();
    // The next member for a worker: after the one the caller last read itself, within its group,
    // else in order; -1 at the end.
    int nextMember();

    std::vector<Member> m_members;
    std::unique_ptr<Entry[]> m_entries;
    // Built before the workers start and only read afterwards.
    QHash<QPair<const ArchiveHandle*, QByteArray>, int> m_byKey;
    uint32_t m_headBytes;
    // The index after each member's group, built before the workers start.
    std::vector<int> m_groupEnds;
    std::atomic<int> m_next{0};
    // The rest of the caller's group still to hand out: next in the high half, end in the low half.
    std::atomic<uint64_t> m_hinted{0};
    std::atomic<int> m_readCount{0};
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    std::condition_variable m_read;
    std::vector<std::thread> m_threads;
};
