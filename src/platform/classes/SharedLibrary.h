#pragma once
// A system library opened by its run-time name on first use, not at program start: the libraries
// only some features need (transfers, USB adapters, cabinets) then cost nothing to a start that never
// reaches those features. A wrapper binds the functions it calls into a table of its own; a library
// or function that is missing leaves the table unset and says why, once, through the logger.

#include <string>

namespace plat {

class TSharedLibrary {
public:
    // Opens SoName ("libcurl.so.4") now; Loaded() says whether that worked.
    explicit TSharedLibrary(const char* SoName);
    ~TSharedLibrary();
    TSharedLibrary(const TSharedLibrary&) = delete;
    TSharedLibrary& operator=(const TSharedLibrary&) = delete;

    bool Loaded() const { return FHandle != nullptr; }
    // Why the library or the last function asked for could not be had ("" while all went well).
    const std::string& Error() const { return FError; }

    // Sets Function to the library's function of that name; false (Function null) when missing.
    template <class F> bool Bind(F*& Function, const char* Name)
    {
        Function = reinterpret_cast<F*>(Symbol(Name));
        return Function != nullptr;
    }

    // Logs "<what> is not available: <why>" as an error, once for this library.
    void ReportMissing(const std::string& What);

private:
    void* Symbol(const char* Name);

    void* FHandle = nullptr;
    std::string FSoName;
    std::string FError;
    bool FReported = false;
};

} // namespace plat
