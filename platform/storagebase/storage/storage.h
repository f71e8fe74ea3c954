#pragma once

#include <cstring>

#include "buffer.h"
#include "bufstream.h"
#include "pxprojects_storage_export.h"

#pragma pack(push, 1)
// One partition on the stair stack: where its quantity word and its size word are.
struct STAIR
{
    int root;
    int span;
};
#pragma pack(pop)

// A byte stream that can be split into nested partitions. A partition holds a
// 32-bit quantity word at its root position followed by its markers; the
// stair stack records the partitions entered, the top one being current.
class PXPROJECTS_STORAGE_EXPORT Storage : public BufStream
{
public:
    Storage(int reserve, int increment, char partitioned, BS_READ_WRITE_MODE mode);
    ~Storage();

    // Refused (0) while the content is a read-only mapping.
    int Replace(int from, int to, char* src, int n) override;
    int end() override;

    int Empty();
    int IsPartitionEmpty();

    bool IsStorageEnabled() { return stairs != nullptr; }
    int Root_pos() { return stairs->count == 0 ? 0 : (*stairs->pdata)[stairs->count - 1].root; }
    int* Qty(int p) { return reinterpret_cast<int*>(*pdata + p); }
    char* Markers(int p) { return *pdata + p + 4; }
    int PartitionsQty() { return wordAt(Qty(Root_pos())); }
    char* PartitionMarkers() { return Markers(Root_pos()); }
    int* SpanOfStair(int i) { return reinterpret_cast<int*>(*pdata + (*stairs->pdata)[i].span); }
    int PartitionSize()
    {
        return stairs->count == 0 ? int(count) : wordAt(SpanOfStair(int(stairs->count) - 1));
    }
    int EndPartition_pos() { return Root_pos() + PartitionSize(); }
    void EnableMemoryProtecton() { protectFirst = -1; protectEnd = -1; }
    void DisableMemoryProtecton() { protectFirst = 0; protectEnd = int(count); }
    void Up()
    {
        if (stairs->count > 0)
            stairs->iDelete(int(stairs->count) - 1, 1);
        EnableMemoryProtecton();
    }
    void Home()
    {
        stairs->iEmpty();
        EnableMemoryProtecton();
    }

protected:
    // The words of a partitioned storage may sit at any byte position.
    static int wordAt(const void* p)
    {
        int v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    int protectFirst;
    int protectEnd;
    Buffer<STAIR>* stairs;
    // Set by a derived class while its content is memory it must not write.
    char m_contentReadOnly = 0;
};
