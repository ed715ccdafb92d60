#include "gamedata/ArchiveHeadPrefetch.h"

#include <algorithm>
#include <cstring>

#include "core/System.h"
#include "kstdlib/kimage.h"

cArchiveHeadPrefetch::cArchiveHeadPrefetch(std::vector<Member> members, uint32_t headBytes, int threads)
    : m_members(std::move(members)), m_entries(new Entry[m_members.size()]), m_headBytes(headBytes) {
    m_byKey.reserve(qsizetype(m_members.size()));
    for (size_t i = 0; i < m_members.size(); ++i)
        m_byKey.insert({m_members[i].archive, m_members[i].key}, int(i));
    m_groupEnds.resize(m_members.size());
    const auto folderOf = [](const Member& m) {
        const qsizetype slash = m.key.lastIndexOf('/');
        return QByteArrayView(m.key.constData(), slash < 0 ? 0 : slash);
    };
    for (size_t first = 0; first < m_members.size();) {
        size_t end = first + 1;
        while (end < m_members.size() && m_members[end].archive == m_members[first].archive &&
               folderOf(m_members[end]) == folderOf(m_members[first]))
            ++end;
        for (size_t i = first; i < end; ++i)
            m_groupEnds[i] = int(end);
        first = end;
    }
    if (m_members.empty() || headBytes == 0) return;
    const int count = std::clamp(threads, 1, int(m_members.size()));
    for (int i = 0; i < count; ++i)
        m_threads.emplace_back(&cArchiveHeadPrefetch::work, this);
}

cArchiveHeadPrefetch::~cArchiveHeadPrefetch() {
    m_stopping = true;
    for (std::thread& thread : m_threads)
        thread.join();
    for (size_t i = 0; i < m_members.size(); ++i)
        if (m_entries[i].block) Sys_Free(m_entries[i].block);
}

int cArchiveHeadPrefetch::nextMember() {
    uint64_t hinted = m_hinted.load();
    while (uint32_t(hinted >> 32) < uint32_t(hinted)) {
        if (m_hinted.compare_exchange_weak(hinted, hinted + (uint64_t(1) << 32))) return int(hinted >> 32);
    }
    const int i = m_next++;
    return i < int(m_members.size()) ? i : -1;
}

void cArchiveHeadPrefetch::work() {
    while (!m_stopping) {
        const int i = nextMember();
        if (i < 0) return;
        Entry& entry = m_entries[i];
        int waiting = kWaiting;
        if (!entry.state.compare_exchange_strong(waiting, kReading)) continue;
        const Member& member = m_members[size_t(i)];
        void* block = nullptr;
        int32_t length = member.read(member.archive->formatId, member.archive, member.name.constData(),
                                     m_headBytes, &block);
        bool read = length > 0 && block;
        uint32_t asked = m_headBytes;
        // A shorter head is the whole member.
        if (read && member.jpeg && uint32_t(length) >= m_headBytes) {
            const KReadHeadFunc readMore = [](void* context, uint32_t maxBytes, uint32_t* size) -> void* {
                const Member& m = *static_cast<const Member*>(context);
                void* more = nullptr;
                const int32_t got =
                    m.read(m.archive->formatId, m.archive, m.name.constData(), maxBytes, &more);
                if (got > 0 && more) {
                    *size = uint32_t(got);
                    return more;
                }
                if (more) Sys_Free(more);
                return nullptr;
            };
            const KFreeHeadFunc release = [](void*, void* head) { Sys_Free(head); };
            uint32_t size = 0, grownTo = 0;
            void* grown = K_ReadImageHead(1, static_cast<const uint8_t*>(block), uint32_t(length), readMore,
                                          release, const_cast<Member*>(&member), &size, &grownTo);
            if (grown) {
                Sys_Free(block);
                // With room for the zero after it: the ask that takes all of it is given this block.
                block = Sys_Alloc(uint64_t(size) + 1);
                if (block) std::memcpy(block, grown, size);
                Sys_Free(grown);
                read = block != nullptr;
                length = int32_t(size);
                asked = grownTo;
            } else if (grownTo != 0) {
                // A longer read was refused: the caller reads this one itself, and tells why.
                read = false;
            }
        }
        if (!read && block) Sys_Free(block);
        {
            // Under the lock: a caller waiting for this entry cannot miss the change.
            std::lock_guard lock(m_mutex);
            entry.block = read ? block : nullptr;
            entry.length = read ? length : 0;
            entry.asked = asked;
            entry.state = read ? kRead : kRefused;
        }
        ++m_readCount;
        m_read.notify_all();
    }
}

bool cArchiveHeadPrefetch::take(const ArchiveHandle* archive, const QByteArray& key, uint32_t maxBytes,
                                void** data, uint32_t* size) {
    const auto found = m_byKey.constFind({archive, key});
    if (found == m_byKey.constEnd() || maxBytes == 0) return false;
    Entry& entry = m_entries[*found];
    int state = kWaiting;
    // Not taken by a worker yet: the caller reads it now, and no worker will. The workers turn to
    // the members after it in its group (unless there already): the caller's next asks are mostly
    // the next names of the same folder.
    if (entry.state.compare_exchange_strong(state, kTaken)) {
        const int next = *found + 1;
        const int end = m_groupEnds[size_t(*found)];
        const uint64_t hinted = m_hinted.load();
        if (int(uint32_t(hinted)) != end || int(hinted >> 32) < next)
            m_hinted = (uint64_t(uint32_t(next)) << 32) | uint32_t(end);
        return false;
    }
    if (state == kReading) {
        std::unique_lock lock(m_mutex);
        m_read.wait(lock, [&] { return entry.state != kReading; });
        state = entry.state;
    }
    if (state != kRead) return false;
    // The head stays for the next ask (an image may be asked for again): an ask gets a copy.
    const auto length = uint32_t(entry.length);
    // A head shorter than was asked for is the whole member; otherwise it must hold what is asked.
    if (length >= entry.asked && maxBytes > length) return false;
    const uint32_t given = std::min(maxBytes, length);
    char* block = nullptr;
    if (given == length && length > m_headBytes) {
        // All of a grown head is asked for: the ask that sizes the image, given the head itself.
        // Only a first look at the image (as every image gets) is kept for asks to come.
        auto* first = static_cast<char*>(Sys_Alloc(uint64_t(m_headBytes)));
        if (!first) return false;
        std::memcpy(first, entry.block, m_headBytes);
        block = static_cast<char*>(entry.block);
        entry.block = first;
        entry.length = int32_t(m_headBytes);
        entry.asked = m_headBytes;
    } else {
        block = static_cast<char*>(Sys_Alloc(uint64_t(given) + 1));
        if (!block) return false;
        std::memcpy(block, entry.block, given);
    }
    block[given] = 0;
    *data = block;
    if (size) *size = given;
    return true;
}
