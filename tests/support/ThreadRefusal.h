// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes every new thread of the process fail to start, for as long as one of these lives, as a
// machine out of threads or memory for their stacks does: std::thread raises
// std::system_error(EAGAIN). A test program that uses it starts threads through this file's own
// pthread_create, which hands every other start on to the C library.
class TThreadRefusal {
public:
    TThreadRefusal();
    ~TThreadRefusal();
    TThreadRefusal(const TThreadRefusal&) = delete;
    TThreadRefusal& operator=(const TThreadRefusal&) = delete;

    // How many starts were refused while this one lived.
    int Refused() const;

private:
    int FRefusedBefore;
};
