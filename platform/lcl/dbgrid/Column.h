// The columns of a data grid: field, title, width, display format, read-only flag and
// alignment of each, in display order.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lcl/graphics/Graphics.h"

namespace dbf {
class TField;
}

namespace lcl {

class TDBGrid;
class TDBGridColumns;

class TColumnTitle {
  public:
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TFont Font;

  private:
    friend class TColumn;
    explicit TColumnTitle(class TColumn& column) : column_(column) {}
    TColumn& column_;
    std::string caption_;
    TAlignment alignment_ = taLeftJustify;
};

class TColumn {
  public:
    TColumn(const TColumn&) = delete;
    TColumn& operator=(const TColumn&) = delete;

    // The field is looked up by name in the grid's table whenever it is needed, so a column
    // follows the table through closing and reopening; nullptr when the table lacks it.
    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    dbf::TField* Field() const;
    void SetField(dbf::TField* field);  // also sets FieldName

    int Width() const { return width_; }
    void SetWidth(int width);

    TColumnTitle& Title() { return title_; }
    const TColumnTitle& Title() const { return title_; }

    // A number mask for FormatFloat ("# ### ###.##"); used for number fields only.
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& format);

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);

    // Until set, numbers are right-aligned and everything else left-aligned.
    TAlignment Alignment() const;
    void SetAlignment(TAlignment alignment);

    int Index() const;  // position in the grid's columns
    TDBGrid& Grid() const;

  private:
    friend class TDBGridColumns;
    friend class TColumnTitle;
    friend class TDBGrid;  // takes the width the user drags
    explicit TColumn(TDBGridColumns& owner) : owner_(owner), title_(*this) {}
    void Changed(bool layout);

    TDBGridColumns& owner_;
    std::string fieldName_;
    int width_ = 64;
    TColumnTitle title_;
    std::string displayFormat_;
    bool readOnly_ = false;
    std::optional<TAlignment> alignment_;
};

class TDBGridColumns {
  public:
    explicit TDBGridColumns(TDBGrid& grid) : grid_(grid) {}
    TDBGridColumns(const TDBGridColumns&) = delete;
    TDBGridColumns& operator=(const TDBGridColumns&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    TColumn& operator[](int index) const { return *items_.at(index); }
    TColumn& Items(int index) const { return *items_.at(index); }
    TColumn& Add();
    void Clear();
    int IndexOf(const TColumn& column) const;
    TDBGrid& Grid() const { return grid_; }

  private:
    friend class TColumn;
    TDBGrid& grid_;
    std::vector<std::unique_ptr<TColumn>> items_;
};

}  // namespace lcl
