// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ThreadRefusal.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<int> RefusingCount{0};
std::atomic<int> RefusedCount{0};

using TCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

TCreate NextCreate() {
    static const auto next = reinterpret_cast<TCreate>(dlsym(RTLD_NEXT, "pthread_create"));
    return next;
}

} // namespace

// Found before the C library's by every library of the program, the standard library's threads
// among them.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
    if (RefusingCount.load() > 0) {
        ++RefusedCount;
        return EAGAIN;
    }
    return NextCreate()(thread, attributes, start, argument);
}

TThreadRefusal::TThreadRefusal() : FRefusedBefore(RefusedCount.load()) {
    // Looked up now, while nothing is refused: the lookup itself may need the C library.
    NextCreate();
    ++RefusingCount;
}

TThreadRefusal::~TThreadRefusal() {
    --RefusingCount;
}

int TThreadRefusal::Refused() const {
    return RefusedCount.load() - FRefusedBefore;
}
