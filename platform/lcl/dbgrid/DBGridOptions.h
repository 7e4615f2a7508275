// Options of a data grid, as a set.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace lcl {

// Each option is a bit position in TDBGridOptions (dgEditing is bit 0, dgCancelOnExit bit 12), so
// the 32-bit set holds all of them.
enum TDBGridOption : int {
    dgEditing,
    dgAlwaysShowEditor,
    dgTitles,
    dgIndicator,
    dgColumnResize,
    dgColumnMove,
    dgColLines,
    dgRowLines,
    dgTabs,
    dgRowSelect,
    dgAlwaysShowSelection,
    dgConfirmDelete,
    dgCancelOnExit,
};

class TDBGridOptions {
  public:
    constexpr TDBGridOptions() = default;
    // The set holds each listed option once; repeating an option changes nothing.
    constexpr TDBGridOptions(std::initializer_list<TDBGridOption> options) {
        for (TDBGridOption option : options) bits_ |= Bit(option);
    }
    constexpr bool Contains(TDBGridOption option) const { return (bits_ & Bit(option)) != 0; }
    // Returns the set itself so calls can be chained.
    constexpr TDBGridOptions& Include(TDBGridOption option) {
        bits_ |= Bit(option);
        return *this;
    }
    // Two sets are equal when they hold the same options, whatever order they were listed in.
    friend constexpr bool operator==(TDBGridOptions, TDBGridOptions) = default;

  private:
    // dgTitles, the value 2, becomes 0b100.
    static constexpr uint32_t Bit(TDBGridOption option) { return 1u << option; }
    uint32_t bits_ = 0;
};

// The options of a newly made grid.
inline constexpr TDBGridOptions kDefaultDBGridOptions = {
    dgEditing,  dgTitles, dgIndicator,     dgColumnResize, dgColLines,
    dgRowLines, dgTabs,   dgConfirmDelete, dgCancelOnExit};

// States a cell is drawn in.
enum TGridDrawStateItem : int { gdSelected, gdFocused, gdFixed };

// A set of drawing states built the same way as TDBGridOptions, one bit per TGridDrawStateItem.
class TGridDrawState {
  public:
    constexpr TGridDrawState() = default;
    constexpr TGridDrawState(std::initializer_list<TGridDrawStateItem> items) {
        for (TGridDrawStateItem item : items) bits_ |= 1u << item;
    }
    constexpr bool Contains(TGridDrawStateItem item) const { return (bits_ & (1u << item)) != 0; }
    constexpr void Include(TGridDrawStateItem item) { bits_ |= 1u << item; }
    friend constexpr bool operator==(TGridDrawState, TGridDrawState) = default;

  private:
    uint32_t bits_ = 0;
};

}  // namespace lcl
