// TDBText: a label that shows the text of one field of the current record.
#pragma once

#include <QLabel>
#include <string>

#include "platform/lcl/dbcontrols/FieldLink.h"

namespace dbf {
class TDbf;
class TField;
}  // namespace dbf

namespace lcl {

class TDBText : public QLabel {
    Q_OBJECT

  public:
    explicit TDBText(QWidget* parent = nullptr);
    ~TDBText() override;

    dbf::TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(dbf::TDataSource* source);
    const std::string& DataField() const { return dataField_; }
    void SetDataField(const std::string& name);
    // The field of the source's table; nullptr when the table is closed or lacks it.
    dbf::TField* Field() const;

    // Shows the field's text anew (empty without a field).
    void Refresh();

  private:
    TFieldLink link_;
    std::string dataField_;
};

}  // namespace lcl
