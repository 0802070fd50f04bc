#pragma once

#include <cstdlib>
#include <memory>

// A reply of the X server, which libxcb hands over to be freed with free().
template <class Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
XcbReply<Reply> owned(Reply* reply)
{
    return XcbReply<Reply>(reply, &std::free);
}
