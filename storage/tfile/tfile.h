#pragma once

#include "filequeries.h"
#include "storage.h"
#include "pxprojects_tfile_export.h"

// Flags of the path constructor.
enum {
    TF_CREATE = 1,          // a missing file is created on disk, the TFile starts empty
    TF_PARTITIONED = 2,     // the storage's partitions are on
    TF_MAP = 4,             // the file is mapped read-only instead of loaded
    TF_PROPERTY0 = 8,       // sets property 0 for the caller's own use
    TF_DELETE_ON_CLOSE = 0x20
};

// A storage whose content comes from a file (loaded whole, mapped read-only,
// or a caller's buffer used in place) and goes back to it on saving.
class PXPROJECTS_TFILE_EXPORT TFile : public Storage
{
public:
    TFile(const char16_t* path, unsigned int reserve, int flags, BS_READ_WRITE_MODE mode);
    TFile(Buffer<char>* buffer, int flags, BS_READ_WRITE_MODE mode);
    virtual ~TFile();

    void InitReadWrite(const char16_t* path, unsigned int reserve, int create);
    int SaveEx(const char16_t* path, sl_FILETIME** times);
    virtual int Save(const char16_t* path);
    int ReopenAsCopy(const char16_t* path);
    int ReopenInDirectory(const char16_t* dir);
    int IsEmpty();
    int IsOnWriteProtectedMedia();

    int HasProperty(int n) { return (properties >> n) & 1; }
    void SetProperty(int n) { properties |= (unsigned char)(1u << n); }
    void RemProperty(int n) { properties &= (unsigned char)~(1u << n); }
    void ToggleProperty(int on, int n)
    {
        if (on)
            SetProperty(n);
        else
            RemProperty(n);
    }
    void ResetProperties() { properties = 0; }
    unsigned int GetAttr() { return attributes; }
    int HasAttr(unsigned int mask) { return (attributes & mask) ? 1 : 0; }
    void SetAttr(unsigned int mask) { attributes |= mask; }
    void RemAttr(unsigned int mask) { attributes &= ~mask; }
    int IsValid() { return valid; }
    char16_t* GetName() { return name; }

    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

protected:
    char16_t* name;
    unsigned char properties;
    unsigned int attributes;
    char valid;

private:
    void initFlags(int flags);
    void setBlock(unsigned int n, unsigned int increment);
};
