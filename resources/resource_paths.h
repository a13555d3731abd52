#pragma once
// Where the embedded files are found in Qt's resource system (target charge_resources).

namespace resource_paths {

// The charger's rating label, shown by Image1.
inline constexpr char kChargerLabelPhoto[] = ":/pictures/image1.jpg";
// The cells with their capacities, shown by Image2.
inline constexpr char kCellsPhoto[] = ":/pictures/image2.jpg";

} // namespace resource_paths
