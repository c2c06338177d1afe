// The views that only the whole core serves, a script of its own taken up with it after
// the first plot: the picture's menu, the panels, the pointer and the keys, full screen and
// printing, the member view, and the served page kept in the browser. What the first plot
// needs does not wait for them.

import {showCursor, hideReadout} from './painting.js';
import {buildMenu, updateMenu, closeMenu, openMenuAt, wireLongPress, wireMenu, wireMenuButton} from './menu.js';
import {buildValuesPanel, buildSizePanel, buildCsvPanel, buildCopyBox, showValuesAnswer, openValuesPanel,
        wireValuesPanel, openSizePanel, wireSizePanel, closedByEscapeAnd, closeDialog, copyPicture, savePicture,
        copyText, saveValues} from './panels.js';
import {wirePicture, restoreReadout} from './pointer.js';
import {enterFullScreen, leaveFullScreen, watchFullScreen, watchPrinting} from './figure.js';
import {showMemberView, routeAddress} from './member.js';
import {keepOffline} from './offline.js';

// What only the whole core knows: its cursor, its menu's state, its handles and the values
// panel's answer.
function showViewState(page) {
    const hadCursor = !page.ui.cursorLine.hidden;
    showCursor(page);
    if (hadCursor && page.ui.cursorLine.hidden) {
        hideReadout(page.readout);
    }
    updateMenu(page);
    // While there are handles to drag, a finger on the picture drags rather than scrolls.
    const touchAction = page.picture.handlesShown() ? 'none' : '';
    if (page.ui.canvas.style.touchAction !== touchAction) {
        page.ui.canvas.style.touchAction = touchAction;
    }
    // Every plot answers the panel's question again, for its own values.
    showValuesAnswer(page);
}

export function runAction(page, reaction) {
    switch (reaction.action) {
    case 'openMenu':
        return openMenuAt(page, reaction.menuX, reaction.menuY);
    case 'copyPicture':
        return copyPicture(page);
    case 'savePicture':
        return reaction.askSize ? openSizePanel(page, reaction) : savePicture(page, reaction);
    case 'showValuesPanel':
        return openValuesPanel(page);
    case 'copyText':
        return copyText(page, reaction);
    case 'saveValues':
        return saveValues(page, reaction);
    case 'enterFullScreen':
        return enterFullScreen(page);
    case 'leaveFullScreen':
        return leaveFullScreen(page);
    case 'showMemberView':
        return showMemberView(page);
    default:
        return undefined;
    }
}

// The page, its picture now the whole core's, wired to it; the served page kept in the
// browser, as its head's script gives `offline`.
export function takeUp(page, offline) {
    page.values = buildValuesPanel(page.design.valuesPanel);
    page.sizes = buildSizePanel(page.design.saveSizes);
    page.csvPanel = buildCsvPanel(page.design.csvChoice);
    page.copyBox = buildCopyBox(page.design.csvChoice);
    page.views = {showViewState, runAction};
    buildMenu(page.menu, page.picture.menu());
    showViewState(page);
    window.addEventListener('resize', () => {
        closeMenu(page, false);
        restoreReadout(page);
    });
    wirePicture(page);
    wireLongPress(page);
    wireMenu(page);
    wireMenuButton(page);
    wireValuesPanel(page);
    wireSizePanel(page);
    closedByEscapeAnd(page.csvPanel.panel, page.csvPanel.close, () => closeDialog(page.csvPanel, page.ui.canvas));
    watchFullScreen(page);
    watchPrinting(page);
    routeAddress(page);
    if (offline) {
        keepOffline(page, offline);
    }
}
