#pragma once
// A rich edit that shows RTF read by our own reader (platform/rtf): paragraphs with fonts, sizes,
// bold, italic, underline and colours.

#include "platform/forms/StdCtrls.h"
#include "platform/rtf/RtfReader.h"

#include <string>
#include <string_view>

namespace plat {

class TRichEdit : public TControl {
public:
    explicit TRichEdit(TComponent* AOwner);
    // Replaces the content with the document in Rtf; false when its groups were not balanced
    // (what could be read shows all the same).
    bool LoadRtf(std::string_view Rtf);
    // The text without formatting, paragraphs separated by '\n'.
    std::string Text() const;
    int ParagraphCount() const;
    // The format of the character at Offset (in characters) of the paragraph.
    TRtfCharFormat CharFormatAt(int Paragraph, int Offset) const;
    void SetReadOnly(bool value);
    bool ReadOnly() const;
    void SetWordWrap(bool value);
    bool WordWrap() const;
    void SetScrollBars(TScrollStyle value);
};

// A read-only view of an HTML page given as text. It runs no scripts and fetches nothing (no
// pictures, no style sheets); a click on a link raises OnLinkClick with the link's address.
class THtmlView : public TControl {
public:
    explicit THtmlView(TComponent* AOwner);
    void SetHtml(const std::string& Html);
    // Relative links are resolved against this address before OnLinkClick sees them.
    void SetBaseUrl(const std::string& Url);
    // The page as plain text, as far as it shows.
    std::string Text() const;
    std::function<void(TObject* Sender, const std::string& Url)> OnLinkClick;

private:
    std::string FBaseUrl;
};

} // namespace plat
