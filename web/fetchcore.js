// The served page fetches the core's WebAssembly modules from beside itself and compiles
// each as it arrives. The first module, which draws the first plot, starts here, as the
// head is read; its script instantiates it (instantiate.js).
function compileModule(file) {
    const options = {credentials: 'same-origin'};
    // A server that does not call it application/wasm still gets it compiled, only later.
    return WebAssembly.compileStreaming(fetch(file, options)).catch(() => fetch(file, options)
        .then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
}

var firstCoreModule = compileModule('@FIRST_WASM_FILE@');

// The worker that answered this visit from the files it keeps, if any, found before an
// update it finds can replace it (offline.js).
var servedBy = navigator.serviceWorker?.controller ?? null;

// The whole core, once the first plot is drawn: its script and its module, fetched together,
// and the script of the page's views that only the whole core serves: the menu, the panels,
// the pointer and the member view.
function loadScript(file) {
    return new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = file;
        script.onload = resolve;
        script.onerror = () => reject(new Error(`${script.src} could not be loaded`));
        document.head.append(script);
    });
}

function loadWholeCore() {
    const compiled = compileModule('@WASM_FILE@');
    return Promise.all([loadScript('@CORE_FILE@'), loadScript('@VIEWS_FILE@')]).then(() => (
        {factory: createFunctionGraphsCore, compiled, views: functionGraphsViews,
         offline: {worker: '@WORKER_FILE@', servedBy}}));
}
