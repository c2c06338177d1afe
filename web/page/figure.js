// The picture alone: full screen, drawn anew at the screen's size, and printing.

import {follow} from './follow.js';
import {updateMenu} from './menu.js';

// The picture alone fills the page, drawn anew at that size; the browser's full screen
// is asked for too, where it is allowed. Without it, Escape still leaves.
function showPictureAlone(page, alone) {
    document.documentElement.classList.toggle('picture-alone', alone);
    page.ui.pictureSize = alone ? {width: window.innerWidth, height: window.innerHeight} : page.ui.designSize;
    page.ui.pictureLeft = alone ? 0 : page.ui.designLeft;
    // Alone, the picture has no sunken border around it.
    page.ui.border = alone ? 0 : page.design.pictureBorder;
    page.picture.resize(page.ui.pictureSize.width, page.ui.pictureSize.height);
    // The values on show, at the new size: what is typed waits for "Draw function".
    follow(page, page.picture.redrawAtNewSize());
}

export function enterFullScreen(page) {
    showPictureAlone(page, true);
    page.ui.canvas.focus();
    document.documentElement.requestFullscreen?.().catch(() => {});
}

export function leaveFullScreen(page) {
    showPictureAlone(page, false);
    page.ui.canvas.focus();
    if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
    }
}

export function watchFullScreen(page) {
    document.addEventListener('fullscreenchange', () => {
        if (!document.fullscreenElement && document.documentElement.classList.contains('picture-alone')) {
            page.picture.leftFullScreen();
            showPictureAlone(page, false);
            updateMenu(page);
        }
    });
    window.addEventListener('resize', () => {
        if (document.documentElement.classList.contains('picture-alone')) {
            showPictureAlone(page, true);
        }
    });
}

// Printing gives the picture alone, as the vector drawing a saved SVG holds, across the
// paper's width.
export function watchPrinting(page) {
    window.addEventListener('beforeprint', () => {
        const drawing = new DOMParser().parseFromString(page.picture.svg(), 'image/svg+xml').documentElement;
        const sheet = document.getElementById('printPicture');
        sheet.replaceChildren(document.importNode(drawing, true));
    });
    window.addEventListener('afterprint', () => document.getElementById('printPicture').replaceChildren());
}
