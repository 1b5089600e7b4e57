#include "app/HeapPolicy.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void keepLargeBlocksOffTheHeap()
{
#if defined(M_MMAP_THRESHOLD)
    // glibc's starting value; setting it turns off the sliding limit.
    constexpr int kOwnMappingFrom = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
#endif
}
