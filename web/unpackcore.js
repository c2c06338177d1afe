// The one-file page carries the core's WebAssembly modules inside, gzipped and in base64: a
// third of the size of a module in base64 alone. The first module, which draws the first
// plot, starts compiling here, as the head is read, while the rest of the page is; its
// script instantiates it (instantiate.js).
var unpackModule = (() => {
    return (packed) => {
        const gzipped = Uint8Array.fromBase64?.(packed) ?? decodeBase64(packed);
        if (typeof DecompressionStream === 'undefined') {
            // The page's own inflater (inflate.js) is at its end.
            return documentRead().then(() => WebAssembly.compile(gunzip(gzipped)));
        }
        const stream = new ReadableStream({
            start(controller) {
                controller.enqueue(gzipped);
                controller.close();
            },
        });
        const wasm = new Response(stream.pipeThrough(new DecompressionStream('gzip')),
                                  {headers: {'Content-Type': 'application/wasm'}});
        return WebAssembly.compileStreaming(wasm);
    };

    // Browsers before Uint8Array.fromBase64 (2025).
    function decodeBase64(text) {
        const binary = atob(text);
        const bytes = new Uint8Array(binary.length);
        for (let k = 0; k < binary.length; ++k) {
            bytes[k] = binary.charCodeAt(k);
        }
        return bytes;
    }
})();

// The page read to its end.
function documentRead() {
    return new Promise((resolve) => {
        if (document.readyState === 'loading') {
            document.addEventListener('DOMContentLoaded', resolve, {once: true});
        } else {
            resolve();
        }
    });
}

var firstCoreModule = unpackModule('@FIRST_WASM_GZIP_BASE64@');

// The whole core, once the first plot is drawn: its script and module, and the script of
// the page's views that only the whole core serves, wait as text at the end of the page,
// which the browser reads without running or compiling them.
function loadWholeCore() {
    return documentRead().then(() => {
        const compiled = unpackModule(document.getElementById('wholeCoreModule').textContent);
        for (const id of ['wholeCoreScript', 'viewsScript']) {
            const script = document.createElement('script');
            script.textContent = document.getElementById(id).textContent;
            document.head.append(script);
        }
        return {factory: createFunctionGraphsCore, compiled, views: functionGraphsViews};
    });
}
