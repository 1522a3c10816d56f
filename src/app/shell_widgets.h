#pragma once

#include <functional>

#include "ui/widget.h"

namespace zanfo::app {

// The fixed widgets of the three screens, each kept here as start-up builds it and never
// replaced. The connection and workspace screens keep the handles they use in their own
// structs; start-up hands the same handles to them.
struct ShellWidgets {
  // The status lines.
  ui::Widget statusLabel;
  ui::Widget serverStatusLabel;  // the web build only
  // The workspace's and the About screen's own lines: what is written while their screen is
  // shown shows there too.
  ui::Widget workspaceStatusLabel;
  ui::Widget aboutStatusLabel;

  // The connections screen.
  ui::Widget connectionListBox;
  ui::Widget connectionFormBox;
  ui::Widget connectionsLogoImage;
  ui::Widget connectionsNameText;
  ui::Widget connectionsTaglineText;
  ui::Widget connectionsBrandRow;
  ui::Widget connectionsHeader;
  ui::Widget connectionsBody;
  ui::Widget connectionsContent;
  ui::Widget connectionsScreen;

  // The workspace's results area and editor panel.
  ui::Widget resultsList;
  ui::Widget resultsScroll;
  ui::Widget documentEditorPanel;

  // The workspace's top bar, query fields and explorer pane.
  ui::Widget resultsPlaceholderText;
  ui::Widget workspaceTitle;
  ui::Widget disconnectButton;
  ui::Widget workspaceLogoImage;
  ui::Widget workspaceNameText;
  ui::Widget databaseField;
  ui::Widget collectionField;
  ui::Widget filterField;
  ui::Widget queryTargetLabel;
  ui::Widget runQueryButton;
  ui::Widget explorerTree;
  ui::Widget explorerPane;
  ui::Widget explorerToggleButton;
  ui::Widget workspaceAboutButton;
  ui::Widget workspaceTopBar;

  // The workspace's composition.
  ui::Widget workspaceHeader;
  ui::Widget queryCard;
  ui::Widget queryHeadingText;
  ui::Widget querySeparatorText;
  ui::Widget contentPane;
  ui::Widget workspaceBody;
  ui::Widget workspaceScreen;

  // The About screen.
  ui::Widget aboutLogoImage;
  ui::Widget aboutNameText;
  ui::Widget aboutVersionText;
  ui::Widget aboutTaglineText;
  ui::Widget aboutMakerText;
  ui::Widget aboutWebsiteText;
  ui::Widget settingsHeadingText;
  ui::Widget analyticsTitleText;
  ui::Widget analyticsDescriptionText;
  ui::Widget analyticsStateText;
  ui::Widget disableAnalyticsBox;
  ui::Widget enableAnalyticsBox;
  ui::Widget disableAnalyticsButton;
  ui::Widget enableAnalyticsButton;
  ui::Widget analyticsSwitchRow;
  ui::Widget aboutBackButton;
  ui::Widget aboutHeaderRow;
  ui::Widget aboutProductCard;
  ui::Widget analyticsCard;
  ui::Widget aboutBackRow;
  ui::Widget aboutColumn;
  double aboutSideInset = 0;
  ui::Widget aboutContent;
  ui::Widget aboutScreen;

  ui::Widget connectionsAboutButton;
  ui::Widget connectionsFooterRow;
  ui::Widget rootStack;

  // The web build's server status action: shows whether the companion server is reachable.
  std::function<void(bool connected)> serverStatusCallback;
};

// Main thread only.
ShellWidgets& shellWidgets();

// The logo files, shipped inside the program as resources under their relative names, so they
// are found wherever the program is started.
inline constexpr const char* kLogoPath = ":/logo/zanfo-app-icon-128.png";
inline constexpr const char* kWindowIconPath = ":/logo/zanfo-app-icon-512.png";

}  // namespace zanfo::app
