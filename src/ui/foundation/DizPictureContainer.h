#pragma once
// Pictures of the HTML renderers: TDizHTMLPicture keeps the raw bytes of an image file, has them
// decoded through GDI+ once for each change of the bytes and keeps what it drew from, with the
// frame bookkeeping of animated GIFs; TDizHTMLPictureCache is the per-control list of pictures loaded by URL;
// the component TDizPictureContainer holds named pictures that mark-up refers to by name.

#include "platform/canvas/Graphic.h"
#include "platform/classes/Component.h"
#include "platform/classes/Thread.h"
#include "platform/forms/Control.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDizHTMLPicture;
class TGPImage;
namespace plat {
class TBitmap;
}

using TDownloadErrorEvent = std::function<void(plat::TObject* Sender, const std::string& err)>;
using TDownloadCompleteEvent = std::function<void(plat::TObject* Sender)>;
using TDownloadCancelEvent = std::function<void(plat::TObject* Sender, bool& Cancel)>;
using TDownloadProgressEvent
    = std::function<void(plat::TObject* Sender, std::uint32_t dwSize, std::uint32_t dwTotSize)>;

// Started for a picture whose URL is neither a resource nor a file; it fetches nothing.
class TDownLoadThread : public plat::TThread {
public:
    explicit TDownLoadThread(TDizHTMLPicture* aHTMLPicture);

protected:
    void Execute() override { }

private:
    TDizHTMLPicture* DizHTMLPicture;
};

class TDizHTMLPicture : public plat::TGraphic {
public:
    TDizHTMLPicture();
    ~TDizHTMLPicture() override;

    // From another graphic: a TDizHTMLPicture copies its bytes, stretch, frame and ID; any other
    // graphic is saved and loaded as bytes. Null empties the picture.
    void Assign(const plat::TGraphic* Source);

    bool Empty() const override { return FIsEmpty; }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    bool LoadFromBytes(const std::string& bytes) override;
    std::string SaveToBytes() const override { return FDatastream; }

    void LoadFromStream(const std::string& S);
    void SaveToStream(std::string& S) const { S = FDatastream; }
    // Swallows every failure; a file that cannot be read leaves the picture empty.
    void LoadFromFile(const std::string& FileName);
    // Streaming of a stored picture: reading loads without OnChange, writing gives the bytes.
    void ReadData(const std::string& S);
    std::string WriteData() const { return FDatastream; }
    // Picture bytes kept in the program under a name (RCDATA); a missing name does nothing.
    void LoadFromResourceName(const std::string& ResName);
    // The same by number; a missing resource raises the class library's resource error.
    void LoadFromResourceID(int ResID);
    // "RES://name", "FILE://path"; other URLs are remembered (and with Asynch a download starts).
    void LoadFromURL(const std::string& URL);

    bool IsGIF() const;
    int FrameCount();
    // Delay of frame i (1-based) in 1/100 s; -1 when not a GIF or no such frame.
    int FrameTime(int i) const;
    int Frame() const { return FFrame; }
    void SetFrame(int Value);
    void FrameNext();
    void FramePrev();
    // One animation tick of 100 ms; true when the frame changed.
    bool Step();

    bool Stretch() const { return FStretched; }
    void SetStretch(bool Value) { FStretched = Value; }
    bool Busy() const { return FThreadBusy; }
    bool Asynch() const { return FAsynch; }
    void SetAsynch(bool Value) { FAsynch = Value; }
    const std::string& ID() const { return FID; }
    void SetID(const std::string& Value) { FID = Value; }
    bool IsDB() const { return FIsDB; }
    int MaxWidth() const { return FWidth; }
    int MaxHeight() const { return FHeight; }
    int FrameXPos() const { return FFrameXPos; }
    int FrameYPos() const { return FFrameYPos; }
    // The current GIF frame's own part at its own size, its top-left at (x, y).
    void DrawFrame(plat::TCanvas& canvas, int x, int y);
    const std::string& URL() const { return FURL; }
    // The raw bytes, for the platform layer's decoder and for tests.
    const std::string& Data() const { return FDatastream; }
    // The bytes as GDI+ took them (null when it could not), decoded once for each change of the
    // bytes; an animation shows the frame last drawn.
    TGPImage* Decoded();

    plat::TNotifyEvent OnFrameChange;
    TDownloadErrorEvent OnDownLoadError;
    TDownloadCompleteEvent OnDownLoadComplete;
    TDownloadCancelEvent OnDownLoadCancel;
    TDownloadProgressEvent OnDownLoadProgress;

protected:
    void Draw(plat::TCanvas& canvas, const plat::TRect& rect) override;

private:
    void RefreshImageInfo();
    void SetBytes(const std::string& bytes);
    // The bitmap held now as the class library's bitmap with its transparent colour, read once.
    plat::TBitmap* KeptBitmap();

    std::string FDatastream;
    bool FIsEmpty = true;
    bool FStretched = false;
    int FLogPixX = 96;
    int FLogPixY = 96;
    std::string FURL;
    std::string FID;
    int FHeight = 0;
    int FWidth = 0;
    bool FIsDB = false;
    bool FAsynch = true;
    bool FThreadBusy = false;
    int FFrame = 1;
    int FFrameCount = -1;
    std::uint16_t FFrameXPos = 0;
    std::uint16_t FFrameYPos = 0;
    std::uint16_t FFrameXSize = 0;
    std::uint16_t FFrameYSize = 0;
    std::uint16_t FAnimMaxX = 0;
    std::uint16_t FAnimMaxY = 0;
    int FNextCount = -1;
    int FTimerCount = -1;
    // What the bytes held now were decoded into, made on first use.
    std::shared_ptr<TGPImage> FDecoded;
    bool FDecodeTried = false;
    std::shared_ptr<plat::TBitmap> FBitmap;
    bool FBitmapTried = false;
    bool FBitmapFile = false; // the header is a bitmap file's
};

// The pictures an HTML control loaded by URL; it owns them.
class TDizHTMLPictureCache {
public:
    TDizHTMLPictureCache() = default;
    ~TDizHTMLPictureCache() { ClearPictures(); }
    TDizHTMLPictureCache(const TDizHTMLPictureCache&) = delete;
    TDizHTMLPictureCache& operator=(const TDizHTMLPictureCache&) = delete;

    TDizHTMLPicture* AddPicture();
    // The first picture whose ID is exactly ID, or null.
    TDizHTMLPicture* FindPicture(const std::string& ID) const;
    void ClearPictures() { FItems.clear(); }
    // Steps every picture; true when any changed frame.
    bool Animate();
    int Count() const { return static_cast<int>(FItems.size()); }
    TDizHTMLPicture* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    void SetItems(int Index, std::unique_ptr<TDizHTMLPicture> Picture);

private:
    std::vector<std::unique_ptr<TDizHTMLPicture>> FItems;
};

class TPictureCollection;

class TPictureItem : public plat::TObject {
public:
    explicit TPictureItem(TPictureCollection* Collection);
    ~TPictureItem() override;

    // Copies name, tag and picture of another item.
    void Assign(const TPictureItem& Source);

    plat::TGraphic* Picture() const { return FPicture.get(); }
    void SetPicture(const plat::TGraphic* Value);
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }
    std::intptr_t Tag() const { return FTag; }
    void SetTag(std::intptr_t Value) { FTag = Value; }
    TPictureCollection* Collection() const { return FCollection; }

protected:
    virtual std::unique_ptr<plat::TGraphic> CreatePicture();

private:
    TPictureCollection* FCollection;
    std::unique_ptr<plat::TGraphic> FPicture;
    std::intptr_t FTag = 0;
    std::string FName;
};

class TPictureCollection {
public:
    explicit TPictureCollection(plat::TComponent* AOwner)
        : FOwner(AOwner)
    {
    }
    TPictureCollection(const TPictureCollection&) = delete;
    TPictureCollection& operator=(const TPictureCollection&) = delete;

    TPictureItem* Add();
    TPictureItem* Insert(int Index);
    void Delete(int Index);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TPictureItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
    plat::TComponent* GetOwner() const { return FOwner; }
    // Steps every item's picture; true when any changed frame.
    bool Animate();

private:
    plat::TComponent* FOwner;
    std::vector<std::unique_ptr<TPictureItem>> FItems;
};

class TDizPictureContainer : public plat::TComponent {
public:
    explicit TDizPictureContainer(plat::TComponent* AOwner);
    ~TDizPictureContainer() override;

    TPictureCollection* Items() const { return FItems.get(); }
    // The picture of the first item named Name (any case), still owned by its item; null when none.
    plat::TGraphic* FindPicture(const std::string& Name) const;
    // A copy of that picture, owned by the container until the next call or its destruction.
    plat::TGraphic* FindBitmap(const std::string& Name);
    // Controls that repaint when the container changes.
    void RegisterControl(plat::TControl* AControl);
    void Changed();
    virtual int GetVersionNr() const { return 0x02000000; }
    std::string Version() const;

    plat::TNotifyEvent OnChange;

protected:
    void Notification(plat::TComponent* AComponent, plat::TOperation Operation) override;

private:
    std::vector<plat::TControl*> FControls;
    std::unique_ptr<TDizHTMLPicture> FPicture;
    std::unique_ptr<TPictureCollection> FItems;
};
