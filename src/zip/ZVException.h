#pragma once
// EZVException: the one exception the archive engine raises for failures of its own logic.
// The raiser passes a native code naming the failure site; the code selects one of the fixed
// message texts, which may carry arguments, the raising component's name in front and the
// zero-padded native code behind.

#include "platform/classes/Component.h"
#include "platform/classes/SysUtils.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// One argument of a formatted message: "%s" takes a string, "%d" an integer.
using TZVFormatArg = std::variant<std::string, int64_t>;

// The class library's Format for "%s", "%d", "%5d"-style widths and "%%"; raises
// plat::Exception ("Format '...' invalid or incompatible with argument") on a mismatch.
std::string ZVFormat(const std::string& format, const std::vector<TZVFormatArg>& args);

constexpr int kZVMessageCount = 41;
constexpr int kZVNativeCodeCount = 68;

// Message text of a message id (0..40); "" outside.
const char* ZVMessageText(int errorCode);
// Message id of a native code; 0 when the code is not in the map.
int ZVErrorCodeOf(int nativeError);

class EZVException : public plat::Exception {
public:
    EZVException(int NativeErr, const plat::TComponent* Component);
    EZVException(int NativeErr, const std::vector<TZVFormatArg>& Args, const plat::TComponent* Component);

    int ErrorCode() const { return FErrorCode; }
    int NativeError() const { return FNativeError; }

private:
    EZVException(int NativeErr, const std::string& text, const plat::TComponent* Component, int errorCode);
    static std::string BuildText(int NativeErr, std::string text, const plat::TComponent* Component);

    int FErrorCode = 0;
    int FNativeError = 0;
};
