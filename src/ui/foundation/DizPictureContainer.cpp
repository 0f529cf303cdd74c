/*
 * Keeps pictures as the bytes of their image files and draws them, with GIF animation driven by
 * repeated Step calls. SetBytes stores the bytes, drops what was decoded from earlier ones and
 * reads the size; decoding waits for the first drawing and is then kept. GIF frames are found by
 * walking the file's blocks and count from 1 here, but from 0 in DrawDecodedFrame.
 * TDizHTMLPictureCache looks pictures up by ID and TDizPictureContainer by name, and the Animate
 * methods pass each tick on to Step. The container also repaints its registered controls when told
 * of a change.
 */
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

// A byte of the data, 0 past its end.
std::uint8_t ByteAt(const std::string& d, size_t i)
{
    // The cast keeps bytes from 0x80 up positive where char is signed: 0x80 reads as 128, not
    // -128.
    return i < d.size() ? static_cast<std::uint8_t>(d[i]) : 0;
}

// A little-endian 16-bit value, 0 when it does not lie wholly inside the data.
std::uint16_t Word(const std::string& d, size_t i)
{
    if (i + 2 > d.size())
        return 0;
    // The low byte comes first: 0x40 0x01 gives 0x0140 = 320.
    return static_cast<std::uint16_t>(ByteAt(d, i) | (ByteAt(d, i + 1) << 8));
}

// Past a chain of data sub-blocks starting at i (each a length byte and that many bytes, ended
// by a zero length); the data's end when the chain runs past it.
size_t SkipSubBlocks(const std::string& d, size_t i)
{
    // For the bytes 02 AA BB 00 from position 0, the length 2 leads to position 3, where the zero
    // length ends the chain, and the answer is 4.
    while (i < d.size()) {
        const size_t n = ByteAt(d, i);
        i += 1 + n;
        if (n == 0)
            return i;
    }
    return d.size();
}

// The frames of a GIF in order, found by walking its blocks: for each image descriptor (0x2C)
// its position and that of the graphic control extension before it (npos when it has none).
// Other extensions may stand between the two, as encoders put the loop count there.
template <typename Fn> void ForEachGifFrame(const std::string& d, Fn fn)
{
    constexpr size_t kScreen = 13; // header and logical screen descriptor
    if (d.size() < kScreen)
        return;
    const std::uint8_t screenFlags = ByteAt(d, 10);
    // A set top bit means that a colour table follows, with 3 bytes for each of 2^(n+1) colours, n
    // being the low three bits. For n = 7 that is 3 << 8 = 768 bytes, so the first block starts at
    // 781.
    size_t i = kScreen + ((screenFlags & 0x80) ? 3u << ((screenFlags & 7) + 1) : 0u);
    size_t control = std::string::npos;
    int number = 0;
    while (i < d.size()) {
        const std::uint8_t kind = ByteAt(d, i);
        if (kind == 0x21) { // extension: label, then sub-blocks
            if (ByteAt(d, i + 1) == 0xF9)
                control = i;
            i = SkipSubBlocks(d, i + 2);
        } else if (kind == 0x2C) { // image: descriptor, local colour table, code size, data
            // Frames are numbered from 1, and the callback stops the walk by answering false.
            if (!fn(++number, control, i))
                return;
            // A control extension applies only to the next image; without this, a later frame
            // without one would inherit its delay.
            control = std::string::npos;
            const std::uint8_t flags = ByteAt(d, i + 9);
            // The descriptor takes 10 bytes including the 0x2C, then comes a local colour table if
            // its flag is set. The 1 added in the next step passes the code size byte before the
            // data blocks.
            i += 10 + ((flags & 0x80) ? 3u << ((flags & 7) + 1) : 0u);
            i = SkipSubBlocks(d, i + 1);
        } else {
            return; // the trailer, or bytes that are no block
        }
    }
}

bool IsGifData(const std::string& d)
{
    // The four letters match both GIF87a and GIF89a.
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

// Starts itself and frees itself at its end, so the creator keeps no pointer to it.
TDownLoadThread::TDownLoadThread(TDizHTMLPicture* aHTMLPicture)
    : TThread()
    , DizHTMLPicture(aHTMLPicture)
{
    FreeOnTerminate = true;
    Start();
}

TDizHTMLPicture::TDizHTMLPicture() = default;

TDizHTMLPicture::~TDizHTMLPicture() = default;

// Clearing the two tried flags lets the next drawing decode the new bytes. FIsEmpty becomes false
// even for empty bytes, so the drawing methods test FDatastream as well. Changed is left to the
// callers.
void TDizHTMLPicture::SetBytes(const std::string& bytes)
{
    FDatastream = bytes;
    FIsEmpty = false;
    FDecoded.reset();
    FBitmap.reset();
    FDecodeTried = FBitmapTried = false;
    RefreshImageInfo();
}

// Decodes on the first call after SetBytes and keeps the result. The picture owns the image, so
// the pointer is good only until the bytes are replaced; it is null for unreadable bytes.
TGPImage* TDizHTMLPicture::Decoded()
{
    if (!FDecodeTried && !FDatastream.empty()) {
        // Set before the attempt, so bytes that fail are not decoded again at every repaint.
        FDecodeTried = true;
        bool streamed = false;
        FDecoded = DecodeImageBytes(FDatastream, streamed);
        if (FDecoded && FDecoded->GetLastStatus() != Status::Ok)
            FDecoded.reset();
    }
    return FDecoded.get();
}

// Works like Decoded, with its own flag, for the BMP files that Draw paints through TBitmap.
TBitmap* TDizHTMLPicture::KeptBitmap()
{
    if (!FBitmapTried && !FDatastream.empty()) {
        FBitmapTried = true;
        FBitmap = std::make_shared<TBitmap>();
        if (FBitmap->LoadFromBytes(FDatastream)) {
            FBitmap->SetTransparentMode(TTransparentMode::tmAuto);
            FBitmap->SetTransparent(true);
        } else {
            FBitmap.reset();
        }
    }
    return FBitmap.get();
}

void TDizHTMLPicture::Assign(const TGraphic* Source)
{
    FIsEmpty = true;
    FFrameCount = FNextCount = FTimerCount = -1;
    SetFrame(1);
    if (!Source) {
        FDatastream.clear();
        FDecoded.reset();
        FBitmap.reset();
        FDecodeTried = FBitmapTried = false;
        return;
    }
    // A picture of the same class hands over its bytes and settings; another graphic is taken in
    // through the bytes it saves.
    if (const auto* other = dynamic_cast<const TDizHTMLPicture*>(Source)) {
        // Assigning a picture to itself keeps the bytes but goes back to frame 1.
        if (other == this) {
            FIsEmpty = FDatastream.empty();
            return;
        }
        FStretched = other->FStretched;
        // Copied before SetBytes, which reads the position and size of the frame that FFrame
        // names.
        FFrame = other->FFrame;
        FID = other->FID;
        SetBytes(other->FDatastream);
        Changed();
        return;
    }
    LoadFromStream(Source->SaveToBytes());
}

// Answers true whatever the bytes hold. Bytes that cannot be read show later, as a 0 x 0 size and
// nothing drawn.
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
        // No failure reaches the caller; FIsEmpty is the only sign of it. Bytes loaded earlier
        // stay in FDatastream, but the flag keeps them from being drawn.
        FIsEmpty = true;
    }
}

void TDizHTMLPicture::ReadData(const std::string& S)
{
    SetBytes(S);
}

void TDizHTMLPicture::LoadFromResourceName(const std::string& ResName)
{
    // A missing name is passed over and the picture stays as it was, whereas LoadFromResourceID
    // raises an exception.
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
    // Without FAsynch a web address is only remembered, and nothing is loaded here.
    if (!FAsynch) {
        FURL = URL;
        FID = URL;
        return;
    }
    // One download at a time: a URL that comes while the thread is busy is ignored.
    if (!FThreadBusy) {
        FURL = URL;
        // Set before the thread is made, because its constructor already starts it.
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
    // The blocks are walked once and the count is kept; -1 means not counted yet, while a GIF
    // without images counts 0.
    if (FFrameCount == -1) {
        int count = 0;
        ForEachGifFrame(FDatastream, [&](int, size_t, size_t) {
            ++count;
            return true;
        });
        FFrameCount = count;
    }
    return FFrameCount;
}

// The delay of frame i, counted from 1, in hundredths of a second. Answers 0 for a frame without a
// control extension, and -1 for other formats or a frame that does not exist.
int TDizHTMLPicture::FrameTime(int i) const
{
    if (!IsGIF())
        return -1;
    int delay = -1;
    ForEachGifFrame(FDatastream, [&](int number, size_t control, size_t) {
        if (number != i)
            return true;
        // The delay follows the 0x21, the label, the block size and the flags, hence offset 4. The
        // bytes 0A 00 give 10, a tenth of a second.
        delay = control == std::string::npos ? 0 : Word(FDatastream, control + 4);
        return false;
    });
    return delay;
}

// Stores Value without a range check; a number that matches no frame leaves the frame's position
// at 0, 0. OnFrameChange is raised only when there are bytes.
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
    // Wraps from the last frame to the first: with three frames, 3 goes to 1. The frame's
    // rectangle is not read again here; Step does that afterwards.
    FFrame = FFrame < FFrameCount ? FFrame + 1 : 1;
}

void TDizHTMLPicture::FramePrev()
{
    FFrame = FFrame > 1 ? FFrame - 1 : FFrameCount;
}

// One tick of the animation; true when the frame has changed and a repaint is due. It tests the
// stored FFrameCount, which RefreshImageInfo fills for a GIF through FrameCount.
bool TDizHTMLPicture::Step()
{
    if (FFrameCount < 2 || FIsEmpty || FDatastream.empty())
        return false;
    // -1 means that no delay has been taken yet, so the present frame's own delay sets the first
    // change.
    if (FNextCount == -1)
        FNextCount = FrameTime(FFrame);
    // A tick stands for 10 hundredths of a second. With FNextCount 20 and FTimerCount 0, two calls
    // only count (0 and 10 are below 20) and the third changes the frame.
    if (FTimerCount * 10 < FNextCount) {
        ++FTimerCount;
        return false;
    }
    FrameNext();
    RefreshImageInfo();
    // Delays add up on one running clock, so FNextCount is the time of the next change and not a
    // length. The max keeps a -1 from turning it back.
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
        // The GIF header holds the width of the whole animation at byte 6 and its height at byte
        // 8.
        FAnimMaxX = Word(FDatastream, 6);
        FAnimMaxY = Word(FDatastream, 8);
        // The image descriptor's left, top, width and height follow its 0x2C; a descriptor cut
        // short by the end of the data gives what is there and 0 for the rest.
        ForEachGifFrame(FDatastream, [&](int number, size_t, size_t image) {
            if (number != FFrame)
                return true;
            FFrameXPos = Word(FDatastream, image + 1);
            FFrameYPos = Word(FDatastream, image + 3);
            FFrameXSize = Word(FDatastream, image + 5);
            FFrameYSize = Word(FDatastream, image + 7);
            return false;
        });
    }
    // Only the header is read, so size and kind are known without decoding. FBitmapFile then picks
    // the way Draw takes.
    const TImageBytesInfo info = ImageBytesInfo(FDatastream);
    FWidth = info.Width;
    FHeight = info.Height;
    FBitmapFile = info.Format == TImageBytesFormat::Bmp;
}

void TDizHTMLPicture::Draw(TCanvas& canvas, const TRect& rect)
{
    if (FIsEmpty || FDatastream.empty())
        return;
    // An animated GIF draws the whole picture as composed up to the frame, scaled into rect; the 1
    // is taken off because DrawDecodedFrame counts from 0. Decoded may be null, which the drawing
    // functions accept.
    if (IsGIF() && FrameCount() > 1 && FFrame >= 1) {
        DrawDecodedFrame(canvas, rect, Decoded(), FFrame - 1, Rect(0, 0, FWidth, FHeight));
        return;
    }
    if (!FBitmapFile) {
        DrawDecodedImage(canvas, rect, Decoded());
        return;
    }
    // Bitmaps go through the class library's bitmap, with its automatic transparent colour.
    if (TBitmap* bitmap = KeptBitmap())
        canvas.StretchDraw(rect, bitmap);
}

// Draws only the rectangle that the present frame covers, with its top left corner at (x, y).
// Target and source have the same size, so nothing is scaled.
void TDizHTMLPicture::DrawFrame(TCanvas& canvas, int x, int y)
{
    if (FIsEmpty || FDatastream.empty() || !IsGIF() || FFrame < 1)
        return;
    DrawDecodedFrame(canvas, Rect(x, y, x + FFrameXSize, y + FFrameYSize), Decoded(), FFrame - 1,
        Rect(FFrameXPos, FFrameYPos, FFrameXPos + FFrameXSize, FFrameYPos + FFrameYSize));
}

// The cache keeps ownership. Each picture is allocated on its own, so the pointer stays good when
// the list grows.
TDizHTMLPicture* TDizHTMLPictureCache::AddPicture()
{
    FItems.push_back(std::make_unique<TDizHTMLPicture>());
    return FItems.back().get();
}

TDizHTMLPicture* TDizHTMLPictureCache::FindPicture(const std::string& ID) const
{
    // IDs must match exactly, case included; the first match wins.
    for (const auto& picture : FItems)
        if (picture->ID() == ID)
            return picture.get();
    return nullptr;
}

bool TDizHTMLPictureCache::Animate()
{
    bool changed = false;
    // Step stands left of the || so that it runs for every picture; the other way round, the first
    // change would stop the rest from ticking.
    for (const auto& picture : FItems)
        changed = picture->Step() || changed;
    return changed;
}

void TDizHTMLPictureCache::SetItems(int Index, std::unique_ptr<TDizHTMLPicture> Picture)
{
    // Destroys the picture that stood there, along with any pointer handed out to it. An index out
    // of range throws.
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
    // The picture is copied, so the items share nothing afterwards; FCollection stays as it is.
    SetPicture(Source.Picture());
}

void TPictureItem::SetPicture(const TGraphic* Value)
{
    // A null Value empties a TDizHTMLPicture, but leaves a graphic of another class unchanged.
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
    // An index out of range goes to the nearest end, while Delete ignores one.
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
    // Graphics of another class have no Step and are passed over.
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
    // Both names are compared in upper case, so case does not matter. The item keeps ownership of
    // the result.
    const std::string wanted = UpperCase(Name);
    for (int i = 0; i < FItems->Count(); ++i)
        if (UpperCase(FItems->Items(i)->Name()) == wanted)
            return FItems->Items(i)->Picture();
    return nullptr;
}

// Answers a copy that the container holds, so changing it leaves the item's picture alone. The
// next call destroys it, even when that call finds nothing.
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
    // Asks the control to report its own end to Notification; without that, Changed would call
    // into a destroyed control.
    AControl->FreeNotification(this);
}

void TDizPictureContainer::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != TOperation::opRemove)
        return;
    // Walks backwards because erasing shifts the later entries down. It goes through the whole
    // list, since a control registered twice is in it twice.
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
    // Unsigned, so the shift brings in no sign bits. Each byte is one part of the text: 0x01020304
    // gives 1.2.3.4.
    const auto v = static_cast<unsigned>(GetVersionNr());
    return IntToStr(v >> 24) + "." + IntToStr((v >> 16) & 0xFF) + "." + IntToStr((v >> 8) & 0xFF) + "."
        + IntToStr(v & 0xFF);
}
