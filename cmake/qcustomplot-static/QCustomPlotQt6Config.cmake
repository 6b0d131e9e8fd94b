# SPDX-License-Identifier: GPL-3.0-or-later
# The static QCustomPlot of the Windows build needs Qt's Widgets and
# PrintSupport wherever it is linked.
include(CMakeFindDependencyMacro)
find_dependency(Qt6 6.4 COMPONENTS Widgets PrintSupport)
include("${CMAKE_CURRENT_LIST_DIR}/QCustomPlotQt6Targets.cmake")
