#include "app/HeapPolicy.h"

#include <QTest>
#include <cstdlib>
#include <malloc.h>

namespace {

// Seen by the compiler as used, so no allocation below is left out.
void* volatile g_kept = nullptr;

std::size_t ownMappings()
{
    return mallinfo2().hblks;
}

} // namespace

class HeapPolicyTest : public QObject
{
    Q_OBJECT

  private slots:
    void largeBlockKeepsItsOwnMappingAfterALargerOneIsFreed();
};

void HeapPolicyTest::largeBlockKeepsItsOwnMappingAfterALargerOneIsFreed()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer has an allocator of its own");
#endif
    keepLargeBlocksOffTheHeap();
    // A 4 MiB answer read and freed: the sliding limit would now be 4 MiB.
    g_kept = std::malloc(4 << 20);
    std::free(g_kept);
    const std::size_t before = ownMappings();
    g_kept = std::malloc(1 << 20);
    QCOMPARE(ownMappings(), before + 1);
    std::free(g_kept);
    QCOMPARE(ownMappings(), before);
}

QTEST_APPLESS_MAIN(HeapPolicyTest)
#include "HeapPolicyTest.moc"
