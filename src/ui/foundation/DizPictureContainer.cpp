#include "ui/foundation/DizPictureContainer.h"

#include "platform/canvas/Bitmap.h"
#include "platform/canvas/ProgramResources.h"
#include "platform/classes/SysUtils.h"
#include "ui/foundation/DizImageBytes.h"

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace plat;

namespace {

std::uint8_t ByteAt(const std::string& d, size_t i)
{
    return static_cast<std::uint8_t>(d[i]);
}

// A little-endian 16-bit value, 0 when it does not lie wholly inside the data.
std::uint16_t Word(const std::string& d, size_t i)
{
    if (i + 2 > d.size())
        return 0;
    return static_cast<std::uint16_t>(ByteAt(d, i) | (ByteAt(d, i + 1) << 8));
}

// Positions of the frames of a GIF: a graphic control extension directly followed by an image
// descriptor (0x21 0xF9 0x04, four bytes, 0x2C).
template <typename Fn> void ForEachGifFrame(const std::string& d, Fn fn)
{
    int number = 0;
    for (size_t j = 0; j + 9 < d.size(); ++j) {
        if (ByteAt(d, j) == 0x21 && ByteAt(d, j + 1) == 0xF9 && ByteAt(d, j + 2) == 0x04
            && ByteAt(d, j + 8) == 0x2C)
            if (!fn(++number, j))
                return;
    }
}

bool IsGifData(const std::string& d)
{
    return d.size() >= 5 && d.compare(0, 4, "GIF8") == 0;
}

bool ReadWholeFile(const std::string& fileName, std::string& bytes)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

TDownLoadThread::TDownLoadThread(TDizHTMLPicture* aHTMLPicture)
    : TThread()
    , DizHTMLPicture(aHTMLPicture)
{
    FreeOnTerminate = true;
    Start();
}

TDizHTMLPicture::TDizHTMLPicture() = default;

TDizHTMLPicture::~TDizHTMLPicture() = default;

void TDizHTMLPicture::SetBytes(const std::string& bytes)
{
    FDatastream = bytes;
    FIsEmpty = false;
    RefreshImageInfo();
}

void TDizHTMLPicture::Assign(const TGraphic* Source)
{
    FIsEmpty = true;
    FFrameCount = FNextCount = FTimerCount = -1;
    SetFrame(1);
    if (!Source) {
        FDatastream.clear();
        return;
    }
    if (const auto* other = dynamic_cast<const TDizHTMLPicture*>(Source)) {
        if (other == this) {
            FIsEmpty = FDatastream.empty();
            return;
        }
        FStretched = other->FStretched;
        FFrame = other->FFrame;
        FID = other->FID;
        SetBytes(other->FDatastream);
        Changed();
        return;
    }
    LoadFromStream(Source->SaveToBytes());
}

bool TDizHTMLPicture::LoadFromBytes(const std::string& bytes)
{
    LoadFromStream(bytes);
    return true;
}

void TDizHTMLPicture::LoadFromStream(const std::string& S)
{
    SetBytes(S);
    Changed();
}

void TDizHTMLPicture::LoadFromFile(const std::string& FileName)
{
    try {
        std::string bytes;
        if (!ReadWholeFile(FileName, bytes))
            throw Exception("Cannot open file \"" + FileName + "\"");
        SetBytes(bytes);
        Changed();
    } catch (...) {
        FIsEmpty = true;
    }
}

void TDizHTMLPicture::ReadData(const std::string& S)
{
    SetBytes(S);
}

void TDizHTMLPicture::LoadFromResourceName(const std::string& ResName)
{
    if (const auto bytes = FindRCData(ResName))
        LoadFromStream(*bytes);
}

void TDizHTMLPicture::LoadFromResourceID(int ResID)
{
    const auto bytes = FindRCData(ResID);
    if (!bytes)
        throw Exception("Resource " + IntToStr(ResID) + " not found");
    LoadFromStream(*bytes);
}

void TDizHTMLPicture::LoadFromURL(const std::string& URL)
{
    const std::string upper = UpperCase(URL);
    if (upper.rfind("RES://", 0) == 0) {
        FID = URL;
        LoadFromResourceName(URL.substr(6));
        return;
    }
    if (upper.rfind("FILE://", 0) == 0) {
        FID = URL;
        if (URL.size() > 7)
            LoadFromFile(URL.substr(7));
        return;
    }
    if (!FAsynch) {
        FURL = URL;
        FID = URL;
        return;
    }
    if (!FThreadBusy) {
        FURL = URL;
        FThreadBusy = true;
        new TDownLoadThread(this);
    }
}

bool TDizHTMLPicture::IsGIF() const
{
    return IsGifData(FDatastream);
}

int TDizHTMLPicture::FrameCount()
{
    if (!IsGIF())
        return -1;
    if (FFrameCount == -1) {
        int count = 0;
        ForEachGifFrame(FDatastream, [&](int, size_t) {
            ++count;
            return true;
        });
        FFrameCount = count;
    }
    return FFrameCount;
}

int TDizHTMLPicture::FrameTime(int i) const
{
    if (!IsGIF())
        return -1;
    int delay = -1;
    ForEachGifFrame(FDatastream, [&](int number, size_t j) {
        if (number != i)
            return true;
        delay = Word(FDatastream, j + 4);
        return false;
    });
    return delay;
}

void TDizHTMLPicture::SetFrame(int Value)
{
    FFrame = Value;
    if (FDatastream.empty())
        return;
    RefreshImageInfo();
    if (OnFrameChange)
        OnFrameChange(this);
}

void TDizHTMLPicture::FrameNext()
{
    FFrame = FFrame < FFrameCount ? FFrame + 1 : 1;
}

void TDizHTMLPicture::FramePrev()
{
    FFrame = FFrame > 1 ? FFrame - 1 : FFrameCount;
}

bool TDizHTMLPicture::Step()
{
    if (FFrameCount < 2 || FIsEmpty || FDatastream.empty())
        return false;
    if (FNextCount == -1)
        FNextCount = FrameTime(FFrame);
    if (FTimerCount * 10 < FNextCount) {
        ++FTimerCount;
        return false;
    }
    FrameNext();
    RefreshImageInfo();
    FNextCount += std::max(0, FrameTime(FFrame));
    ++FTimerCount;
    return true;
}

void TDizHTMLPicture::RefreshImageInfo()
{
    if (FDatastream.empty())
        return;
    FWidth = FHeight = 0;
    FFrameXPos = FFrameYPos = 0;
    if (IsGIF() && FrameCount() >= 1) {
        FAnimMaxX = Word(FDatastream, 6);
        FAnimMaxY = Word(FDatastream, 8);
        // The image descriptor's left, top, width and height follow its 0x2C; a descriptor cut
        // short by the end of the data gives what is there and 0 for the rest.
        ForEachGifFrame(FDatastream, [&](int number, size_t j) {
            if (number != FFrame)
                return true;
            FFrameXPos = Word(FDatastream, j + 9);
            FFrameYPos = Word(FDatastream, j + 11);
            FFrameXSize = Word(FDatastream, j + 13);
            FFrameYSize = Word(FDatastream, j + 15);
            return false;
        });
    }
    const TImageBytesInfo info = ImageBytesInfo(FDatastream);
    FWidth = info.Width;
    FHeight = info.Height;
}

void TDizHTMLPicture::Draw(TCanvas& canvas, const TRect& rect)
{
    if (FIsEmpty || FDatastream.empty())
        return;
    if (DrawImageBytes(canvas, rect, FDatastream, 0, true).Format == TImageBytesFormat::Bmp) {
        TBitmap bitmap;
        if (!bitmap.LoadFromBytes(FDatastream))
            return;
        bitmap.SetTransparentMode(TTransparentMode::tmAuto);
        bitmap.SetTransparent(true);
        canvas.StretchDraw(rect, &bitmap);
    }
}

TDizHTMLPicture* TDizHTMLPictureCache::AddPicture()
{
    FItems.push_back(std::make_unique<TDizHTMLPicture>());
    return FItems.back().get();
}

TDizHTMLPicture* TDizHTMLPictureCache::FindPicture(const std::string& ID) const
{
    for (const auto& picture : FItems)
        if (picture->ID() == ID)
            return picture.get();
    return nullptr;
}

bool TDizHTMLPictureCache::Animate()
{
    bool changed = false;
    for (const auto& picture : FItems)
        changed = picture->Step() || changed;
    return changed;
}

void TDizHTMLPictureCache::SetItems(int Index, std::unique_ptr<TDizHTMLPicture> Picture)
{
    FItems.at(static_cast<size_t>(Index)) = std::move(Picture);
}

TPictureItem::TPictureItem(TPictureCollection* Collection)
    : FCollection(Collection)
{
    FPicture = CreatePicture();
}

TPictureItem::~TPictureItem() = default;

std::unique_ptr<TGraphic> TPictureItem::CreatePicture()
{
    return std::make_unique<TDizHTMLPicture>();
}

void TPictureItem::Assign(const TPictureItem& Source)
{
    FName = Source.FName;
    FTag = Source.FTag;
    SetPicture(Source.Picture());
}

void TPictureItem::SetPicture(const TGraphic* Value)
{
    if (auto* picture = dynamic_cast<TDizHTMLPicture*>(FPicture.get()))
        picture->Assign(Value);
    else if (Value)
        FPicture->LoadFromBytes(Value->SaveToBytes());
}

TPictureItem* TPictureCollection::Add()
{
    FItems.push_back(std::make_unique<TPictureItem>(this));
    return FItems.back().get();
}

TPictureItem* TPictureCollection::Insert(int Index)
{
    Index = std::clamp(Index, 0, Count());
    const auto at = FItems.insert(FItems.begin() + Index, std::make_unique<TPictureItem>(this));
    return at->get();
}

void TPictureCollection::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        FItems.erase(FItems.begin() + Index);
}

bool TPictureCollection::Animate()
{
    bool changed = false;
    for (const auto& item : FItems)
        if (auto* picture = dynamic_cast<TDizHTMLPicture*>(item->Picture()))
            changed = picture->Step() || changed;
    return changed;
}

TDizPictureContainer::TDizPictureContainer(TComponent* AOwner)
    : TComponent(AOwner)
    , FItems(std::make_unique<TPictureCollection>(this))
{
}

TDizPictureContainer::~TDizPictureContainer() = default;

TGraphic* TDizPictureContainer::FindPicture(const std::string& Name) const
{
    const std::string wanted = UpperCase(Name);
    for (int i = 0; i < FItems->Count(); ++i)
        if (UpperCase(FItems->Items(i)->Name()) == wanted)
            return FItems->Items(i)->Picture();
    return nullptr;
}

TGraphic* TDizPictureContainer::FindBitmap(const std::string& Name)
{
    FPicture.reset();
    TGraphic* found = FindPicture(Name);
    if (!found)
        return nullptr;
    FPicture = std::make_unique<TDizHTMLPicture>();
    FPicture->Assign(found);
    return FPicture.get();
}

void TDizPictureContainer::RegisterControl(TControl* AControl)
{
    if (!AControl)
        return;
    FControls.push_back(AControl);
    AControl->FreeNotification(this);
}

void TDizPictureContainer::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove)
        return;
    for (auto i = static_cast<std::ptrdiff_t>(FControls.size()) - 1; i >= 0; --i)
        if (FControls[static_cast<size_t>(i)] == AComponent)
            FControls.erase(FControls.begin() + i);
}

void TDizPictureContainer::Changed()
{
    for (TControl* control : FControls)
        control->Invalidate();
    if (OnChange)
        OnChange(this);
}

std::string TDizPictureContainer::Version() const
{
    const auto v = static_cast<unsigned>(GetVersionNr());
    return IntToStr(v >> 24) + "." + IntToStr((v >> 16) & 0xFF) + "." + IntToStr((v >> 8) & 0xFF) + "."
        + IntToStr(v & 0xFF);
}
