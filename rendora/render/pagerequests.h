#pragma once

#include <memory>

class PageQueue;

// Reads the editor's page requests ("page N" lines, contract/converterprotocol.h)
// from standard input on a thread of its own and puts each page at the front
// of `queue`, until standard input ends. The thread is never joined: it may
// wait for input until the process ends, and it holds the queue alive so
// that a request arriving after the run has no queue to reach does no harm.
void listenForPageRequests(std::shared_ptr<PageQueue> queue);
