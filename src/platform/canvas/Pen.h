#pragma once
// The class library's pen: colour, width, style and mix mode, with a device-context pen made
// from it on demand.

#include "platform/canvas/Colors.h"
#include "platform/canvas/Gdi.h"
#include "platform/classes/Component.h"

#include <functional>
#include <vector>

namespace plat {

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TPenMode { pmBlack, pmWhite, pmNot, pmCopy, pmXor, pmNotXor };

class TPen : public TObject {
public:
    TPen() = default;
    ~TPen() override;
    TPen(const TPen&) = delete;
    TPen& operator=(const TPen&) = delete;

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    int Width() const { return FWidth; }
    void SetWidth(int value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle value);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode value);
    // The mix mode for SetROP2.
    int Rop2() const;

    HPEN Handle();
    void Assign(const TPen& source);

    std::function<void(TObject*)> OnChange;

private:
    void Changed();

    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = TPenStyle::psSolid;
    TPenMode FMode = TPenMode::pmCopy;
    HPEN FHandle = nullptr;
    std::vector<HPEN> FRetired;
};

} // namespace plat
