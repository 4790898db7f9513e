#pragma once
// An owned file descriptor, closed when its owner goes.

#include <unistd.h>

#include <utility>

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor = -1) : fd(descriptor) {}
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            if (fd >= 0) {
                ::close(fd);
            }
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }
    int Get() const { return fd; }

private:
    int fd;
};
