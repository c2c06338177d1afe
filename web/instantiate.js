// Runs first inside a core's factory: the page began compiling the module itself
// (unpackcore.js, fetchcore.js) and hands it over as compiledWasm, so the factory
// instantiates that instead of fetching its own.
if (Module['compiledWasm']) {
    Module['instantiateWasm'] = (imports, receive) => {
        Module['compiledWasm']
            .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
            .catch(abort);
        return {};
    };
}
