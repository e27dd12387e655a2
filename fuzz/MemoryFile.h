#pragma once

// The input as a file for code that opens paths: one memory file reused for
// every input, named through /proc so no disk is touched.
#include "FuzzTarget.h"

#include <QString>
#include <sys/mman.h>
#include <unistd.h>

class MemoryFile
{
public:
    explicit MemoryFile(const char *name) : m_fd(memfd_create(name, 0)) {}

    QString hold(const uint8_t *data, size_t size) const
    {
        FUZZ_CHECK(m_fd >= 0);
        FUZZ_CHECK(ftruncate(m_fd, 0) == 0);
        FUZZ_CHECK(pwrite(m_fd, data, size, 0) == ssize_t(size));
        return QStringLiteral("/proc/self/fd/%1").arg(m_fd);
    }

private:
    int m_fd;
};
