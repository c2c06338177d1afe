// Starts compiling the core's WebAssembly module while the rest of the page is still being
// read; the core's script instantiates it when the page starts the core (instantiate.js).
// The one-file page carries the module inside, in base64; the served page fetches it from
// beside itself and compiles it as it arrives.
var functionGraphsWasm = ((inline, file) => {
    if (inline) {
        return WebAssembly.compile(Uint8Array.fromBase64?.(inline) ?? decodeBase64(inline));
    }
    const options = {credentials: 'same-origin'};
    // A server that does not call it application/wasm still gets it compiled, only later.
    return WebAssembly.compileStreaming(fetch(file, options)).catch(() => fetch(file, options)
        .then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));

    // For browsers without Uint8Array.fromBase64 (before 2025).
    function decodeBase64(text) {
        const binary = atob(text);
        const bytes = new Uint8Array(binary.length);
        for (let k = 0; k < binary.length; ++k) {
            bytes[k] = binary.charCodeAt(k);
        }
        return bytes;
    }
})('@WASM_BASE64@', '@WASM_FILE@');
