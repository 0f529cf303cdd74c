/*
 * Carries the settings as plain values: a setter stores what it gets without checking it, and the
 * initialisers at the end of the class apply until a setter or Assign changes them.
 */
#pragma once
// TZVOptions: how the archive component stores paths, recurses, shares, overwrites and
// restores attributes.

#include "zip/ZVTypes.h"

class TZVOptions {
public:
    TZVOptions() = default;
    // Uses the implicit copy assignment, so a field added below is copied without a change here.
    void Assign(const TZVOptions& Source) { *this = Source; }

    TZVStorePathMode StorePath() const { return FStorePath; }
    void SetStorePath(TZVStorePathMode v) { FStorePath = v; }
    bool Recurse() const { return FRecurse; }
    void SetRecurse(bool v) { FRecurse = v; }
    TZVFileShareMode ShareMode() const { return FShareMode; }
    void SetShareMode(TZVFileShareMode v) { FShareMode = v; }
    TZVOverwriteMode OverwriteMode() const { return FOverwriteMode; }
    void SetOverwriteMode(TZVOverwriteMode v) { FOverwriteMode = v; }
    bool CreateDirs() const { return FCreateDirs; }
    void SetCreateDirs(bool v) { FCreateDirs = v; }
    bool ReplaceReadOnly() const { return FReplaceReadOnly; }
    void SetReplaceReadOnly(bool v) { FReplaceReadOnly = v; }
    bool SetAttributes() const { return FSetAttributes; }
    // The first Set is the setter prefix and the second belongs to the property name;
    // SetAttributes() above is the getter and changes nothing.
    void SetSetAttributes(bool v) { FSetAttributes = v; }
    int32_t SearchAttr() const { return FSearchAttr; }
    void SetSearchAttr(int32_t v) { FSearchAttr = v; }
    bool FlushBuffers() const { return FFlushBuffers; }
    void SetFlushBuffers(bool v) { FFlushBuffers = v; }
    bool OEMFileNames() const { return FOEMFileNames; }
    void SetOEMFileNames(bool v) { FOEMFileNames = v; }

private:
    // The defaulted constructor takes its values from these initialisers; a new plain field
    // without one could start indeterminate.
    TZVStorePathMode FStorePath = TZVStorePathMode::spRelativePath;
    bool FRecurse = true;
    TZVFileShareMode FShareMode = TZVFileShareMode::smShareDenyNone;
    TZVOverwriteMode FOverwriteMode = TZVOverwriteMode::omAlways;
    bool FCreateDirs = true;
    bool FReplaceReadOnly = true;
    bool FSetAttributes = true;
    int32_t FSearchAttr = kAllAttributes;
    bool FFlushBuffers = true;
    bool FOEMFileNames = true;
};
