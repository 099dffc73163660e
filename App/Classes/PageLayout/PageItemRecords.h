#pragma once

// The records of the items met in a page's text: floating items with the
// rules that place them on the page, inline pictures, page and column
// breaks, and tracked changes and comments with their author colours and
// balloon texts. Rectangles are in points from the paper's top left, y
// down; the engine's floating-item placement is in inches.

#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/String.h"
#include "Platform/Graphics/GraphicsTypes.h"

#include <cstdint>
#include <optional>

namespace kelmo {

class ColumnBreak;
class CoreTextPageInfo;
class DocumentInfo;
class FloatingItem;
class InlineItem;
class PageBreak;
class ReviewObjectBase;

class FloatingItemInfo final : public Object {
public:
    static Ref<FloatingItemInfo> initWithFloatingItem(FloatingItem& item, DocumentInfo* info);
    ~FloatingItemInfo() override;

    FloatingItem* floatingItem() const { return m_floatingItem.get(); }
    void setFloatingItem(FloatingItem& item);
    DocumentInfo* documentInfo() const { return m_documentInfo; }
    bool inHeaderOrFooter() const { return m_inHeaderOrFooter; }
    // The origin of the area the anchoring paragraph was laid out in.
    GraphicsPoint ptContainerOffset;

    // The item's rectangle on the page, points.
    GraphicsRect GetRect(const CoreTextPageInfo& page, bool limitToPageBottom) const;
    GraphicsRect rectForPageInfo(const CoreTextPageInfo& page, bool limitToPageBottom) const
    {
        return GetRect(page, limitToPageBottom);
    }
    double calculateLeftBasedOnHorizontalAlignmentRulesForFloatingItem(const CoreTextPageInfo& page) const;
    double calculateTopBasedOnVerticalAlignmentRulesForFloatingItem(
        const CoreTextPageInfo& page, bool limitToPageBottom) const;
    // The top of the paragraph frame anchoring the item on the page, points;
    // none when that paragraph is not laid on it.
    std::optional<double> AnchoringFrameTop(const CoreTextPageInfo& page) const;
    // Moves and resizes the item in the engine (rect in points) and anchors
    // it at the paragraph holding anchorOffset. NO when the engine refuses
    // the anchor: the record and the engine item are then left as they were.
    bool SetRect(const GraphicsRect& rect, uint32_t anchorOffset, CoreTextPageInfo& page, bool limitToPageBottom);
    // Set when the placement met a relative-to setting it does not place
    // with an offset (a line, an inside margin, a character not laid on
    // the page) and fell back to the offset from the paper's edge.
    mutable bool placedFromPaperEdge = false;
    // Where the page's text left room for the item, when the layout that
    // flowed around it moved what places it (its anchoring paragraph's
    // height or line): the item stays there, as the text does.
    std::optional<GraphicsRect> wrappedRect;

private:
    FloatingItemInfo();
    RefPtr<FloatingItem> m_floatingItem;
    DocumentInfo* m_documentInfo = nullptr;
    bool m_inHeaderOrFooter = false;
};

class InlineImageInfo final : public Object {
public:
    static Ref<InlineImageInfo> initWithImage(InlineItem& item, CoreTextPageInfo* page);
    ~InlineImageInfo() override;
    InlineItem* image() const { return m_image.get(); }
    CoreTextPageInfo* pageInfo() const { return m_pageInfo; }
    bool isInHeader() const { return m_isInHeader; }
    bool isInFooter() const { return m_isInFooter; }
    RefPtr<Object> cachedImage;

private:
    InlineImageInfo();
    RefPtr<InlineItem> m_image;
    CoreTextPageInfo* m_pageInfo = nullptr;
    bool m_isInHeader = false;
    bool m_isInFooter = false;
};

class PageBreakInfo final : public Object {
public:
    static Ref<PageBreakInfo> create(PageBreak& pageBreak, CoreTextPageInfo* page);
    ~PageBreakInfo() override;
    PageBreak* pageBreak() const { return m_pageBreak.get(); }
    CoreTextPageInfo* pageInfo() const { return m_pageInfo; }

private:
    PageBreakInfo();
    RefPtr<PageBreak> m_pageBreak;
    CoreTextPageInfo* m_pageInfo = nullptr;
};

class ColumnBreakInfo final : public Object {
public:
    static Ref<ColumnBreakInfo> create(ColumnBreak& columnBreak);
    ~ColumnBreakInfo() override;
    ColumnBreak* columnBreak() const { return m_columnBreak.get(); }

private:
    ColumnBreakInfo();
    RefPtr<ColumnBreak> m_columnBreak;
};

class BaseCommentInfo : public Object {
public:
    uint32_t authorid = 0;
    // Copies, cut to kMaxReviewTextUnits.
    String* text() const { return m_text.get(); }
    String* author() const { return m_author.get(); }
    Date* date() const { return m_date.get(); }
    void setText(const String* value);
    void setAuthor(const String* value);
    void setDate(const Date* value);

protected:
    BaseCommentInfo() = default;
    RefPtr<String> m_text;
    RefPtr<String> m_author;
    RefPtr<Date> m_date;
};

struct ReviewColour {
    double red, green, blue, alpha;
};

class TrackChangeInfo final : public BaseCommentInfo {
public:
    enum Type : int32_t { kInsertion = 0, kDeletion = 1, kComment = 2 };
    static Ref<TrackChangeInfo> init() { return adoptRef(new TrackChangeInfo()); }
    ~TrackChangeInfo() override;

    bool needsLayout = true;
    int32_t type = kInsertion;
    double startYPos = 0;
    double yPosition = 0;
    double height = 0;
    ReviewObjectBase* reviewObject() const { return m_reviewObject.get(); }
    void setReviewObject(RefPtr<ReviewObjectBase> object);

    // By the review objects' glyph offsets: -1, 0 or 1.
    int32_t compare(const TrackChangeInfo& other) const;
    // The author's strong and light colours.
    void GetColors(ReviewColour* strong, ReviewColour* light) const;
    // "NAME DATE": the author, or the unknown-editor text, and the date as
    // the formatter writes it (none: the date is left out).
    Ref<String> GetHeaderText(const String* formattedDate) const;
    // "Inserted: TEXT", "Deleted: TEXT", "Comment: TEXT"; none for another
    // type. A deletion reads as inserted in the original view.
    RefPtr<String> GetBodyText() const;
    // The change accepted or rejected in the engine (tracked changes only);
    // NO for a comment.
    bool accept();
    bool reject();

private:
    TrackChangeInfo();
    RefPtr<ReviewObjectBase> m_reviewObject;
};

} // namespace kelmo
